// More of the report-view list: keys and double-clicks reported to its
// dialog, the keyboard's context-menu request, rows drawn dimmed, tips for
// cells cut short and for the column titles, the sort arrow on a column
// title, column widths and the place of a row on the screen.
#pragma once

#include "platform/list_control.h"
#include "platform/window_system.h"

enum : UINT {
    // To the dialog: wParam the window that was asked, lParam the screen
    // point, or -1 (both halves 0xFFFF) when asked from the keyboard (the
    // menu key, Shift+F10).
    WM_CONTEXTMENU = 0x007B,
};

enum : UINT {
    NM_DBLCLK = UINT(-3),     // ListNotify: the row double-clicked (-1 below the last)
    LVN_KEYDOWN = UINT(-155), // ListKeyNotify: a key pressed while the list has the focus
};

// Key numbers in ListKeyNotify.
enum : int {
    VK_DELETE = 0x2E,
    VK_C = 0x43,
};
enum : unsigned {
    KEY_CONTROL = 0x1,
    KEY_SHIFT = 0x2,
    KEY_ALT = 0x4,
};

// LVN_KEYDOWN: the key, and the modifiers held. The dialog's procedure
// returns TRUE when it has acted on the key; the list then does nothing
// more with it.
struct ListKeyNotify {
    NotifyHeader header;
    int key;
    unsigned modifiers;
};

// From now on the list reports LVN_KEYDOWN for Delete and Ctrl+C (instead of
// copying a cell itself), NM_DBLCLK for double-clicks, and WM_CONTEXTMENU
// for the menu key and Shift+F10.
void ReportListInput(HWND list);

// Shows the sort arrow on the column's title (ascending or not); -1: none.
void SetListSortArrow(HWND list, int column, bool ascending);

// Rows for which dimmed(row) holds are drawn greyed, and tip tells why while
// the pointer rests on one of them. Asked afresh each time a row is drawn,
// so it follows the rows however they move.
using ListRowTest = bool (*)(int row);
void SetListDimmedRows(HWND list, ListRowTest dimmed, const char *tip);

// Rows for which tint(row) gives a text (GBK, not empty) are drawn on a
// warm tinted background, apart from the dimmed ones, and that text is their
// tip. Asked afresh each time a row is drawn, as the dimmed rows are.
using ListRowTint = const char *(*)(int row);
void SetListTintedRows(HWND list, ListRowTint tint);

// The tip of a column title (GBK).
void SetListColumnTip(HWND list, int column, const char *tip);

// The row's rectangle in screen coordinates, cut to the visible part of the
// list; false when the row does not exist.
BOOL GetListRowRect(HWND list, int row, RECT *rect);
