// Keys shown beside menu items, and keys that choose them.
#pragma once

#include "platform/window_system.h"

enum class MenuKeyUse {
    Chooses, // the key chooses the item while the window is active
    Shown,   // the key is only shown; the control that has the focus acts on it
};

// Puts the key (as written in a menu: "Ctrl+Q", "F1", "Del") beside the
// item with the command number in the dialog's menu bar.
void SetMenuItemKey(HWND dialog, UINT command, const char *key, MenuKeyUse use);
