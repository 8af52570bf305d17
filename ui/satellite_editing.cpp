// Placeholder until satellite editing lands: the box opens and closes and
// changes nothing.
#include "ui/satellite_editing.h"

#include "ui/main_dialog.h"

INT_PTR SatelliteDialog(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(window);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(window, 0);
        return TRUE;
    case WM_CLOSE:
        EndDialog(window, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void CheckSatelliteFields() {}

void DeleteSelectedSatellites() {}
