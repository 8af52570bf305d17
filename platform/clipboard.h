// The clipboard and the movable memory blocks handed to it. A block given to
// SetClipboardData belongs to the clipboard from then on.
#pragma once

#include "platform/window_system.h"

#include <cstddef>

using HGLOBAL = void *;

enum : UINT {
    GMEM_MOVEABLE = 0x2,
    GMEM_ZEROINIT = 0x40,
    CF_TEXT = 1, // GBK text ending with a zero byte
    // An HTML fragment in GBK ending with a zero byte; the desktop gets it
    // as a whole HTML document in UTF-8 (text/html).
    CF_HTML = 0xC000,
};

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void *GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// How many blocks are allocated and not yet freed (the clipboard's included).
std::size_t GlobalBlocksInUse();

// The clipboard holds one text and one HTML fragment at a time; opening
// fails while it is open.
BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
BOOL CloseClipboard();
