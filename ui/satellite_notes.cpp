// The note beside the satellite box's longitude field.
#include "ui/satellite_notes.h"

#include "core/field_limits.h"
#include "numeric/numeric_text.h"
#include "platform/control_note.h"
#include "platform/list_control.h"
#include "resources/resource_ids.h"
#include "ui/location_notes.h"
#include "ui/main_dialog.h"

#include <string>

const char *const LongitudeTakenNote = "已有卫星在此经度：";

namespace {

// The first row other than skipped whose longitude has the value, or -1.
int RowAtLongitude(long double value, int skipped)
{
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        if (i == skipped)
            continue;
        char text[CellTextSize];
        GetCellText(i, 1, text, sizeof text);
        long double other = 0;
        if (text[0] != '\0' && TextToReal(text, other) && other == value)
            return i;
    }
    return -1;
}

} // namespace

void UpdateSatelliteNote(HWND box, bool modify)
{
    char text[CellTextSize];
    GetDlgItemText(box, IDC_SAT_LONGITUDE, text, sizeof text);
    // An empty field is the box's start, not a mistake.
    std::string note = text[0] != '\0' ? CoordinateProblem(text, "经度", 180) : "";
    long double value = 0;
    if (note.empty() && text[0] != '\0' && TextToReal(text, value)) {
        const int edited = modify ? int(SendMessage(TableWindow, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)) : -1;
        if (const int row = RowAtLongitude(value, edited); row >= 0) {
            char name[CellTextSize];
            GetCellText(row, 0, name, sizeof name);
            note = std::string(LongitudeTakenNote) + name;
        }
    }
    SetControlNote(GetDlgItem(box, IDC_SAT_LONGITUDE), note.c_str(), NotePlace::RightOf, GetDlgItem(box, IDOK));
}
