// Menus: the dialog's menu bar (from a menu resource) and its popups. Items
// are found by command number through every popup, enabled or grayed. Every
// popup announces itself to its owner with WM_INITMENUPOPUP just before it
// opens, whether opened from the menu bar or by TrackPopupMenu. A chosen item
// reaches the owner as WM_COMMAND (command number in the low word, 0 in the
// high word), after the menu has closed.
//
// There is no window menu: the desktop's window manager draws its own, which
// the program cannot see, so no WM_INITMENUPOPUP comes for it.
#pragma once

#include "platform/window_system.h"

enum : UINT {
    MF_BYCOMMAND = 0x0,
    MF_ENABLED = 0x0,
    MF_GRAYED = 0x1,
    MF_DISABLED = 0x2,
    MF_BYPOSITION = 0x400,

    TPM_LEFTALIGN = 0x0,
    TPM_RETURNCMD = 0x100,
};

HMENU GetMenu(HWND window);
HMENU GetSubMenu(HMENU menu, int position);
// Returns the item's previous state (MF_ENABLED or MF_GRAYED), -1 when there
// is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Returns the item's state (MF_GRAYED when it is grayed), -1 when missing.
int GetMenuState(HMENU menu, UINT item, UINT flags);
// Shows popup menu at the screen point (x, y) with its top-left corner there
// and runs it until it closes. Without TPM_RETURNCMD the choice is sent to
// owner as WM_COMMAND and the result is nonzero when something was chosen;
// with it the command number is returned instead and nothing is sent.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT *exclude);
