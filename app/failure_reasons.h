// Why reading or writing a file failed, in words for the user.
#pragma once

#include "datafile/file_trust.h"

#include <string>

// The reason for an error number (errno, or one of the program's own in
// datafile/file_trust.h), a short Chinese phrase in GBK; an unknown number
// gives the system's English text and the number.
std::string FailureReason(int error);

// The same reason in English (ASCII), for the second line of a message in
// the terminal.
std::string FailureReasonEnglish(int error);
