// Letting a dialog be resized: its template size becomes the smallest, its
// controls keep their distances to the edges they are anchored to. Also: running
// something once the window manager's frame around a window is known.
#pragma once

#include "platform/window_system.h"

enum : UINT {
    ANCHOR_LEFT = 0x1,
    ANCHOR_TOP = 0x2,
    ANCHOR_RIGHT = 0x4,
    ANCHOR_BOTTOM = 0x8,
};

// The dialog's present size becomes its smallest; it can grow from there.
void MakeResizable(HWND dialog);
// From now on the control keeps its distance to each anchored edge of the
// dialog's client area; anchored to both opposite edges it stretches.
void AnchorControl(HWND control, UINT anchors);

// Runs action(window) once the window is on the screen and its frame is
// known (at once where there is no frame to wait for), unless the window
// has been moved or resized by then.
void WhenFrameKnown(HWND window, void (*action)(HWND));
