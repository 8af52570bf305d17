// Opening an address (a web address, a mailto: address) with the desktop's
// default handler.
#pragma once

#include "platform/window_system.h"

enum : int {
    SW_HIDE = 0,
};

// Returns a value above 32 when a handler took the address. Only addresses
// with a scheme (https:, mailto:, ...) are opened; verb nullptr or "open".
INT_PTR ShellExecute(HWND owner, const char *verb, const char *file, const char *parameters, const char *directory,
                     int show);
