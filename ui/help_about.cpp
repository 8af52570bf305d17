// Placeholder until the help and about boxes land: both open and close.
#include "ui/help_about.h"

#include "ui/main_dialog.h"

namespace {

INT_PTR PlainBox(HWND window, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(window);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK)
            EndDialog(window, 0);
        return TRUE;
    case WM_CLOSE:
        EndDialog(window, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR HelpDialog(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    return PlainBox(window, message, wParam);
}

INT_PTR AboutDialog(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    return PlainBox(window, message, wParam);
}

LRESULT LinkStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}
