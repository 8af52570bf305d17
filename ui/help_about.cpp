// The help box (a read-only text) and the about box with its two links.
#include "ui/help_about.h"

#include "platform/drawing.h"
#include "platform/shell.h"
#include "platform/window_layout.h"
#include "resources/identity.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

#include <string>
#include <string_view>

HCURSOR HandCursor;

namespace {

// The underlined font of the link being drawn. It is released when the next
// link is drawn (the previous drawing is over by then) and when the box ends.
HFONT LinkFont;

void ReleaseLinkFont()
{
    if (LinkFont)
        DeleteObject(LinkFont);
    LinkFont = nullptr;
}

// OK (or Enter on it) and the close box end either box; Esc and every other
// command are ignored.
bool EndsBox(UINT message, WPARAM wParam) { return message == WM_CLOSE || wParam == IDOK; }

void SubclassLink(HWND dialog, int id)
{
    HWND link = GetDlgItem(dialog, id);
    const LONG_PTR previous = SetWindowLongPtr(link, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LinkStaticProc));
    SetWindowLongPtr(link, GWLP_USERDATA, previous);
}

// Blue underlined text on the menu colour, the area around it left unfilled.
INT_PTR LinkColours(HDC dc, HWND link)
{
    LOGFONT description{};
    GetObject(reinterpret_cast<HGDIOBJ>(SendMessage(link, WM_GETFONT, 0, 0)), sizeof description, &description);
    description.underline = 1;
    HFONT underlined = CreateFontIndirect(&description);
    SelectObject(dc, underlined);
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, GetSysColor(COLOR_MENU));
    ReleaseLinkFont();
    LinkFont = underlined;
    return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
}

// A new mail to us with a greeting as its subject. Mail handlers read the
// subject as percent-encoded UTF-8.
std::string MailAddress()
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string address = "mailto:" QUORVEL_MAIL_ADDRESS "?subject=";
    for (char8_t c : std::u8string_view(u8"嗨！我喜欢你的程序！")) {
        address += '%';
        address += Hex[(c >> 4) & 0xF];
        address += Hex[c & 0xF];
    }
    return address;
}

} // namespace

INT_PTR HelpDialog(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(window);
        char text[4096];
        LoadString(AppInstance, IDS_HELP_TEXT, text, sizeof text);
        SetDlgItemText(window, IDC_HELP_TEXT, text);
        SendDlgItemMessage(window, IDC_HELP_TEXT, EM_SETREADONLY, TRUE, 0);
        // Eight paragraphs are more than the box shows at once: it can be
        // made larger, and the text takes the room.
        MakeResizable(window);
        AnchorControl(GetDlgItem(window, IDC_HELP_TEXT), ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
        AnchorControl(GetDlgItem(window, IDOK), ANCHOR_RIGHT | ANCHOR_BOTTOM);
        return TRUE;
    }
    case WM_COMMAND:
    case WM_CLOSE:
        if (EndsBox(message, wParam))
            EndDialog(window, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR AboutDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        HandCursor = LoadCursor(GetModuleHandle(nullptr), IDCUR_HAND);
        CenterWindow(window);
        SubclassLink(window, IDC_WEB_LINK);
        SubclassLink(window, IDC_MAIL_LINK);
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        HWND control = reinterpret_cast<HWND>(lParam);
        const int id = GetDlgCtrlID(control);
        if (id != IDC_WEB_LINK && id != IDC_MAIL_LINK)
            return FALSE;
        return LinkColours(reinterpret_cast<HDC>(wParam), control);
    }
    case WM_COMMAND:
    case WM_CLOSE:
        if (EndsBox(message, wParam)) {
            EndDialog(window, 0);
            ReleaseLinkFont(); // an ended box draws no more links
        }
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT LinkStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONUP:
        switch (GetDlgCtrlID(window)) {
        case IDC_WEB_LINK:
            ShellExecute(nullptr, nullptr, QUORVEL_WEB_ADDRESS, nullptr, nullptr, SW_HIDE);
            break;
        case IDC_MAIL_LINK:
            ShellExecute(nullptr, nullptr, MailAddress().c_str(), nullptr, nullptr, SW_HIDE);
            break;
        default:
            break;
        }
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETCURSOR:
        SetCursor(HandCursor);
        return 0;
    default:
        return CallWindowProc(reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_USERDATA)), window, message,
                              wParam, lParam);
    }
}
