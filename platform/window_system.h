// Our window system: dialogs built from templates, controls that report to
// their dialog through messages, dialog procedures, modal loops, the string
// table, icons and cursors, message boxes. It is shaped like the classic
// message-based desktop interface the program was designed for, and runs over
// Qt Widgets. Every text passing through it is GBK bytes; conversion to and
// from Unicode happens inside the platform layer only.
//
// Handles are opaque. A handle stays valid until its dialog is destroyed (the
// controls of a dialog die with it); the main window lives until exit.
#pragma once

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct WindowObject;
using HWND = WindowObject *;
struct MenuObject;
using HMENU = MenuObject *;
struct ModuleObject;
using HINSTANCE = ModuleObject *;
struct IconObject;
using HICON = IconObject *;
struct CursorObject;
using HCURSOR = CursorObject *;

// A dialog procedure: returns TRUE for the messages it handles.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
// A window procedure (a control's own message handling, replaceable).
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

constexpr unsigned LOWORD(std::uintptr_t v) { return unsigned(v & 0xFFFF); }
constexpr unsigned HIWORD(std::uintptr_t v) { return unsigned((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) { return WPARAM((low & 0xFFFF) | ((high & 0xFFFF) << 16)); }
constexpr LPARAM MAKELPARAM(unsigned low, unsigned high) { return LPARAM((low & 0xFFFF) | ((high & 0xFFFF) << 16)); }

struct POINT {
    int x, y;
};
struct RECT {
    int left, top, right, bottom;
};

// ---- Messages -------------------------------------------------------------
enum : UINT {
    WM_SETTEXT = 0x000C,        // lParam: const char * (GBK)
    WM_GETTEXT = 0x000D,        // wParam: buffer size, lParam: char *; returns bytes copied
    WM_GETTEXTLENGTH = 0x000E,  // returns the text's length in bytes
    WM_CLOSE = 0x0010,          // close box, Alt+F4
    WM_SETCURSOR = 0x0020,      // wParam: the window under the pointer
    WM_NOTIFY = 0x004E,         // wParam: control id, lParam: NotifyHeader *
    WM_SETICON = 0x0080,        // wParam: ICON_SMALL or ICON_BIG, lParam: HICON
    WM_NCHITTEST = 0x0084,      // returns HTCLIENT or HTTRANSPARENT
    WM_GETFONT = 0x0031,        // returns the window's HFONT (see drawing.h)
    WM_INITDIALOG = 0x0110,     // wParam: control to get the focus, lParam: opening parameter
    WM_COMMAND = 0x0111,        // wParam: MAKEWPARAM(id, code), lParam: sending control or 0
    WM_INITMENUPOPUP = 0x0117,  // wParam: HMENU of the popup, lParam: MAKELPARAM(position, is window menu)
    WM_CTLCOLORSTATIC = 0x0138, // wParam: HDC, lParam: the static control; return an HBRUSH or 0
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202, // lParam: MAKELPARAM(x, y) in the control
};

// Edit messages and notifications (WM_COMMAND high word).
enum : UINT {
    EM_LIMITTEXT = 0x00C5,   // wParam: typing limit in GBK bytes (0: none)
    EM_SETREADONLY = 0x00CF, // wParam: TRUE or FALSE
};
enum : unsigned {
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_UPDATE = 0x0400,
    EN_MAXTEXT = 0x0501,
};
// Button and static notifications.
enum : unsigned {
    BN_CLICKED = 0,
    STN_CLICKED = 0,
};

enum : LRESULT {
    HTTRANSPARENT = -1,
    HTCLIENT = 1,
};

enum : WPARAM {
    ICON_SMALL = 0,
    ICON_BIG = 1,
};

// Standard command numbers and message-box answers.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDYES = 6,
    IDNO = 7,
};

// ---- Styles (dialog templates) ---------------------------------------------
enum : DWORD {
    WS_POPUP = 0x80000000u,
    WS_CHILD = 0x40000000u,
    WS_VISIBLE = 0x10000000u,
    WS_DISABLED = 0x08000000u,
    WS_CAPTION = 0x00C00000u,
    WS_BORDER = 0x00800000u,
    WS_VSCROLL = 0x00200000u,
    WS_HSCROLL = 0x00100000u,
    WS_SYSMENU = 0x00080000u,
    WS_GROUP = 0x00020000u,
    WS_TABSTOP = 0x00010000u,

    DS_SETFONT = 0x40u,
    DS_MODALFRAME = 0x80u,

    WS_EX_CLIENTEDGE = 0x200u,

    ES_LEFT = 0x0000u,
    ES_MULTILINE = 0x0004u,
    ES_AUTOVSCROLL = 0x0040u,
    ES_AUTOHSCROLL = 0x0080u,
    ES_READONLY = 0x0800u,
    ES_WANTRETURN = 0x1000u,

    BS_PUSHBUTTON = 0x0u,
    BS_DEFPUSHBUTTON = 0x1u,
    BS_GROUPBOX = 0x7u,

    SS_LEFT = 0x0u,
    SS_CENTER = 0x1u,
    SS_RIGHT = 0x2u,
    SS_ICON = 0x3u,
    SS_ETCHEDHORZ = 0x10u,
    SS_TYPEMASK = 0x1Fu,
    SS_NOTIFY = 0x100u,

    LVS_REPORT = 0x1u,

    TTS_ALWAYSTIP = 0x1u,
};

// Control class names used in templates and by CreateWindowEx.
inline constexpr const char *WC_EDIT = "EDIT";
inline constexpr const char *WC_BUTTON = "BUTTON";
inline constexpr const char *WC_STATIC = "STATIC";
inline constexpr const char *WC_LISTVIEW = "SysListView32";
inline constexpr const char *TOOLTIPS_CLASS = "Tooltips_class32";

constexpr int CW_USEDEFAULT = int(0x80000000u);

// ---- Module, dialogs and windows --------------------------------------------
// Makes the control classes available, loads the compiled-in resources, the
// Chinese translation of the standard buttons and menus, and the dialog font.
// Call once, after the QApplication exists.
void InitCommonControls();
HINSTANCE GetModuleHandle(const char *name); // nullptr: the program itself

// Builds dialog `id` from its template, disables the owner, runs a nested
// modal loop and returns what the procedure gave to EndDialog (-1 when the
// template does not exist).
INT_PTR DialogBoxParam(HINSTANCE instance, int id, HWND owner, DLGPROC proc, LPARAM param);
// Builds and shows dialog `id` without a loop of its own; the caller's loop
// runs it. EndDialog hides it; DestroyWindow frees it.
HWND CreateDialogParam(HINSTANCE instance, int id, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL DestroyWindow(HWND window);
// For dialogs made by CreateDialogParam: whether EndDialog was called, and with what.
bool DialogHasEnded(HWND dialog, INT_PTR *result = nullptr);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

BOOL SetWindowText(HWND window, const char *text);
int GetWindowText(HWND window, char *buffer, int size); // at most size - 1 bytes, always ends with a zero
BOOL SetDlgItemText(HWND dialog, int id, const char *text);
UINT GetDlgItemText(HWND dialog, int id, char *buffer, int size);

BOOL EnableWindow(HWND window, BOOL enable); // returns TRUE when it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL SetForegroundWindow(HWND window);

BOOL GetWindowRect(HWND window, RECT *rect); // screen coordinates, frame included
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
HWND GetDesktopWindow();
BOOL GetCursorPos(POINT *point);

HWND CreateWindowEx(DWORD exStyle, const char *className, const char *title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void *param);

// Replacing a control's procedure; the previous one can be kept in the
// control's user-data slot and called with CallWindowProc.
enum : int {
    GWLP_WNDPROC = -4,
    GWLP_USERDATA = -21,
};
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What a control does with a message when no replacement handles it.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Resources ----------------------------------------------------------------
// Copies string-table entry `id` (GBK) into buffer, at most size - 1 bytes and
// never half a character; returns the bytes copied, 0 when there is no entry.
int LoadString(HINSTANCE instance, int id, char *buffer, int size);
HICON LoadIcon(HINSTANCE instance, int id);
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Shows the cursor over the control that is handling WM_SETCURSOR (or over
// the whole program outside it). Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);

// ---- Message boxes ------------------------------------------------------------
enum : UINT {
    MB_YESNOCANCEL = 0x3,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};
// A modal box with Yes, No and Cancel (MB_YESNOCANCEL, the one standard set
// the program asks for), an icon and a default button from `type`, owned by
// owner. Returns IDYES, IDNO or IDCANCEL; Esc and the close box cancel.
int MessageBox(HWND owner, const char *text, const char *caption, UINT type);

// A modal box with buttons of the caller's own (GBK labels with mnemonics).
// Returns the id of the button chosen; Esc and the close box give escapeId.
struct MessageBoxButton {
    int id;
    const char *label;
};
int MessageBoxButtons(HWND owner, const char *text, const char *caption, UINT icon, const MessageBoxButton *buttons,
                      int count, int defaultId, int escapeId);

// A file-system name (as the C library sees it) as a GBK text for messages.
void FileNameToText(const char *fileName, char *buffer, int size);
