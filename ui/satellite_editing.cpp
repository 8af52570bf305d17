// The satellite box (add or modify one satellite) and the deletion of the
// selected satellites, each confirmed on its own.
#include "ui/satellite_editing.h"

#include "core/field_limits.h"
#include "numeric/numeric_text.h"
#include "platform/list_control.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"
#include "ui/satellite_notes.h"

#include <cstring>

namespace {

// The satellite box that is open; its procedure sets it on every message, so
// CheckSatelliteFields always acts on the box that is asking.
HWND SatelliteWindow;

int NextSelectedRow(int after) { return int(SendMessage(TableWindow, LVM_GETNEXTITEM, WPARAM(after), LVNI_SELECTED)); }

void OpenSatelliteDialog(HWND window, LPARAM mode)
{
    CenterWindow(window);
    // The limits bind typing only: a longer text taken over from a row stays.
    SendDlgItemMessage(window, IDC_SAT_LONGITUDE, EM_LIMITTEXT, 6, 0);
    SendDlgItemMessage(window, IDC_SAT_NAME, EM_LIMITTEXT, 100, 0);

    HWND ok = GetDlgItem(window, IDOK);
    if (mode == 1) {
        const int row = NextSelectedRow(-1);
        if (row != -1) {
            char text[CellTextSize];
            GetCellText(row, 0, text, sizeof text);
            SetDlgItemText(window, IDC_SAT_NAME, text);
            GetCellText(row, 1, text, sizeof text);
            SetDlgItemText(window, IDC_SAT_LONGITUDE, text);
        }
        SetWindowText(ok, "修改(&M)");
    } else {
        SetWindowText(ok, "增加(&A)");
    }
    SendMessage(window, WM_COMMAND, WPARAM(IDC_SAT_LONGITUDE), 0);
}

// The box keeps no mode of its own: the OK button's caption tells, by its
// first character (修 of 修改 is D0 DE).
bool InModifyMode(HWND window)
{
    char caption[CellTextSize];
    GetWindowText(GetDlgItem(window, IDOK), caption, sizeof caption);
    return static_cast<unsigned char>(caption[0]) == 0xD0 && static_cast<unsigned char>(caption[1]) == 0xDE;
}

// The satellite just added becomes the one selected row, in view, so that
// the user sees it among the others.
void SelectOnly(int row)
{
    ListItem none{};
    none.stateMask = LVIS_SELECTED;
    SendMessage(TableWindow, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&none));
    ListItem item{};
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(TableWindow, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    SendMessage(TableWindow, LVM_ENSUREVISIBLE, WPARAM(row), 0);
}

void AcceptSatellite(HWND window)
{
    const bool modify = InModifyMode(window);
    // A new row goes to the end, whatever order the last sort left.
    const int row = modify ? NextSelectedRow(-1) : int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    if (row != -1) {
        char text[CellTextSize];
        GetDlgItemText(window, IDC_SAT_NAME, text, sizeof text);
        SetCellText(row, modify ? 0 : -1, text);
        GetDlgItemText(window, IDC_SAT_LONGITUDE, text, sizeof text);
        SetCellText(row, 1, text);
    }
    RefreshResults();
    if (!modify)
        SelectOnly(row);
    EndDialog(window, 0);
}

} // namespace

INT_PTR SatelliteDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SatelliteWindow = window;
    switch (message) {
    case WM_INITDIALOG:
        OpenSatelliteDialog(window, lParam);
        return TRUE;
    case WM_COMMAND:
        // Every notification of either field counts, whatever its code.
        switch (LOWORD(wParam)) {
        case IDOK:
            AcceptSatellite(window);
            break;
        case IDCANCEL:
            EndDialog(window, 0);
            break;
        case IDC_SAT_LONGITUDE:
        case IDC_SAT_NAME:
            CheckSatelliteFields();
            break;
        default:
            break;
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(window, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// OK is enabled while the description is filled (spaces count) and the
// longitude converts to a value that rounds, to the nearest whole degree with
// ties to even, into -180 to 180. That is exactly the values from -180.5 to
// 180.5: both ends round to the even 180.
void CheckSatelliteFields()
{
    HWND ok = GetDlgItem(SatelliteWindow, IDOK);
    char text[CellTextSize];
    bool valid = false;
    GetDlgItemText(SatelliteWindow, IDC_SAT_NAME, text, sizeof text);
    if (text[0] != '\0') {
        GetDlgItemText(SatelliteWindow, IDC_SAT_LONGITUDE, text, sizeof text);
        long double longitude;
        if (text[0] != '\0' && TextToReal(text, longitude))
            valid = longitude >= -180.5L && longitude <= 180.5L;
    }
    EnableWindow(ok, valid ? TRUE : FALSE);
    UpdateSatelliteNote(SatelliteWindow, InModifyMode(SatelliteWindow));
}

// Offers the selected rows from the top, one confirmation each. After a
// deletion the row that moved up into the freed position is examined next;
// Cancel stops at once and keeps what is already deleted.
void DeleteSelectedSatellites()
{
    int row = NextSelectedRow(-1);
    while (row != -1) {
        char name[CellTextSize];
        GetCellText(row, 0, name, sizeof name);
        std::strcpy(WorkText, "真的要删除下面的卫星参数吗?\r\n");
        std::strcat(WorkText, name);
        const int answer = MessageBox(MainWindow, WorkText, "警告！", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer == IDYES) {
            SendMessage(TableWindow, LVM_DELETEITEM, WPARAM(row), 0);
            row = NextSelectedRow(row - 1);
        } else if (answer == IDCANCEL) {
            break;
        } else {
            row = NextSelectedRow(row);
        }
    }
}
