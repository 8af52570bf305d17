// Opening an address (a web address, a mailto: address) with the desktop's
// default handler.
#pragma once

#include "platform/window_system.h"

enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
};

// Defined with the help and about boxes. Returns a value above 32 on success.
INT_PTR ShellExecute(HWND owner, const char *verb, const char *file, const char *parameters,
                     const char *directory, int show);
