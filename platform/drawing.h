// The little drawing context a dialog sees in WM_CTLCOLORSTATIC: it may set
// the text colour, the background colour behind the text and the font, and
// returns a brush for the control's area (0: default drawing; the hollow
// brush: leave the area unfilled).
#pragma once

#include "platform/window_system.h"

using COLORREF = DWORD; // 0x00BBGGRR
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b)
{
    return COLORREF((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct DrawingContext;
using HDC = DrawingContext *;
struct GdiObject;
using HGDIOBJ = GdiObject *;
using HFONT = GdiObject *;
using HBRUSH = GdiObject *;

struct LOGFONT {
    int height; // negative: character height in pixels; 0: default
    int weight; // 400 normal, 700 bold
    unsigned char italic;
    unsigned char underline;
    unsigned char strikeOut;
    char faceName[32]; // GBK
};

enum : int {
    NULL_BRUSH = 5,
    COLOR_MENU = 4,
};

COLORREF SetTextColor(HDC dc, COLORREF colour); // returns the previous one
COLORREF SetBkColor(HDC dc, COLORREF colour);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object); // a font; returns the previous one
HFONT CreateFontIndirect(const LOGFONT *font);
int GetObject(HGDIOBJ object, int size, void *buffer); // a font into a LOGFONT; returns bytes
BOOL DeleteObject(HGDIOBJ object);                     // stock objects are never deleted
HGDIOBJ GetStockObject(int which);
COLORREF GetSysColor(int which);
