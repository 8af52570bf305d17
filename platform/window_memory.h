// Remembering a window's size, place and list column widths for the user,
// in the desktop's per-user settings (the user's configuration folder),
// never in the program's data file.
#pragma once

#include "platform/window_system.h"

// Puts the window back as it was last saved under name: its size (not below
// its smallest nor beyond the screen), its place where that still lies on a
// screen, and the column widths of its lists. False when nothing was saved.
bool RestoreWindowPlacement(HWND window, const char *name);
// Saves the window's size, place and column widths under name.
void SaveWindowPlacement(HWND window, const char *name);
