// The forms in which the program carries its dialogs, menu, strings, icons
// and cursors. The platform layer builds windows from them; the data is in
// this directory's .cpp files.
#pragma once

#include "platform/window_system.h"

struct ControlTemplate {
    const char *className;   // WC_EDIT, WC_BUTTON, WC_STATIC, WC_LISTVIEW
    int id;                  // -1: no number
    const char *text;        // GBK
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;      // dialog units
    int image;               // SS_ICON: the icon's resource number
};

struct DialogTemplate {
    int id;
    DWORD style;
    short x, y, cx, cy;      // dialog units
    int menu;                // 0: none
    const char *caption;     // GBK
    const char *fontFace;    // GBK
    int pointSize;
    const ControlTemplate *controls;
    int controlCount;
};

struct MenuItemTemplate {
    const char *text;        // GBK with & mnemonics; nullptr: a separator
    int command;             // 0 for a popup
    const MenuItemTemplate *popup;
    int popupCount;
};

struct MenuTemplate {
    int id;
    const MenuItemTemplate *items;
    int count;
};

struct StringEntry {
    int id;
    const char *text;        // GBK
};

// A picture compiled into the program (Qt resource path), with the hot spot
// for cursors.
struct ImageResource {
    int id;
    const char *path;
    int hotX, hotY;
};

const DialogTemplate *FindDialogTemplate(int id);
const MenuTemplate *FindMenuTemplate(int id);
const char *FindString(int id);
const ImageResource *FindIcon(int id);
const ImageResource *FindCursor(int id);
