// The tooltip control (class TOOLTIPS_CLASS, made with CreateWindowEx). A tool
// registered with TTF_IDISHWND is a whole control: its text shows while the
// pointer rests on it. With TTS_ALWAYSTIP the tips show also while the window
// is inactive.
#pragma once

#include "platform/window_system.h"

enum : UINT {
    TTM_ADDTOOL = 0x0404, // lParam: const ToolInfo *; returns TRUE when added

    TTF_IDISHWND = 0x1,
    TTF_SUBCLASS = 0x10,
};

struct ToolInfo {
    UINT size;   // sizeof(ToolInfo)
    UINT flags;  // TTF_*
    HWND window; // the window that contains the tools
    UINT_PTR id; // with TTF_IDISHWND: the control's HWND
    RECT rect;
    HINSTANCE instance;
    const char *text; // GBK; the control copies it
    LPARAM lParam;
};
