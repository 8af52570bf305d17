// The help box and the about box with its two links.
#pragma once

#include "platform/window_system.h"

// The links' pointing hand, loaded when the about box opens.
extern HCURSOR HandCursor;

INT_PTR HelpDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR AboutDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Window procedure installed on the two link statics of the about box.
LRESULT LinkStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
