// Why reading or writing a file failed, in words for the user.
#pragma once

#include <string>

// The reason for an error number (errno), a short Chinese phrase in GBK; an
// unknown number gives the system's English text and the number.
std::string FailureReason(int error);
