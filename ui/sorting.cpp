// A header click sorts the table: longitude, elevation and polarization as
// numbers, azimuth by the dish's true bearing, names as text, each column
// flipping between ascending and descending on its own.
#include "ui/sorting.h"

#include "angles/compass.h"
#include "core/field_limits.h"
#include "numeric/numeric_text.h"
#include "platform/list_control.h"
#include "platform/list_interaction.h"
#include "platform/text_compare.h"
#include "ui/main_dialog.h"

#include <string>
#include <vector>

std::uint32_t SortDirections;

namespace {

// The column whose title shows the sort arrow, -1 while none does.
int ArrowColumn = -1;

std::uint32_t DirectionBit(LPARAM column) { return column >= 0 && column < 32 ? std::uint32_t(1) << column : 0; }

bool IsNumericColumn(LPARAM column) { return column == 1 || column == 2 || column == 4; }

constexpr LPARAM AzimuthColumn = 3;

int Sign(long double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// The sorted column's cells, captured by tag right before the sort: a
// numeric column's values, an azimuth column's true bearings (with which
// rows have an azimuth at all), a text column's texts made ready for
// collation.
// Each comparison looks its two rows up here rather than reading and
// converting both cells again, which a sort of n rows would repeat about
// n log n times.
std::vector<long double> SortValues;
std::vector<bool> SortHasBearing;
CollatedTexts SortTexts;

void CaptureColumn(int column, int rows)
{
    char text[CellTextSize];
    if (IsNumericColumn(column)) {
        // A text that does not convert leaves 0 and sorts with the zeros.
        SortValues.assign(std::size_t(rows), 0.0L);
        for (int i = 0; i < rows; ++i) {
            GetCellText(i, column, text, sizeof text);
            TextToReal(text, SortValues[std::size_t(i)]);
        }
    } else {
        std::vector<std::string> texts;
        texts.resize(std::size_t(rows));
        if (column == AzimuthColumn) {
            SortValues.assign(std::size_t(rows), 0.0L);
            SortHasBearing.assign(std::size_t(rows), false);
        }
        for (int i = 0; i < rows; ++i) {
            GetCellText(i, column, text, sizeof text);
            texts[std::size_t(i)] = text;
            if (column == AzimuthColumn && text[0] != '\0') {
                // The azimuth text names the wrong side for a satellite more
                // than 90 degrees of longitude away; the bearing from the
                // row's longitude and the table's site does not.
                char longitude[CellTextSize];
                GetCellText(i, 1, longitude, sizeof longitude);
                long double value = 0;
                TextToReal(longitude, value);
                SortHasBearing[std::size_t(i)] = true;
                SortValues[std::size_t(i)] = PointDish(value, ResultsSite.longitude, ResultsSite.latitude).trueBearing;
            }
        }
        SortTexts.Assign(texts);
    }
}

void ReleaseCapturedColumn()
{
    SortValues = {};
    SortHasBearing = {};
    SortTexts.Clear();
}

} // namespace

void SortByColumn(int column)
{
    SortDirections ^= DirectionBit(column);

    // Each row's tag becomes its present position, which is how the
    // comparison finds the row's texts.
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        ListItem item{};
        item.mask = LVIF_PARAM;
        item.item = i;
        item.subItem = 0;
        item.itemValue = i;
        SendMessage(TableWindow, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    CaptureColumn(column, rows);
    SendMessage(TableWindow, LVM_SORTITEMS, WPARAM(column), reinterpret_cast<LPARAM>(&CompareRows));
    ReleaseCapturedColumn();
    // The column's title shows which way the rows now go.
    SetListSortArrow(TableWindow, column, (SortDirections & DirectionBit(column)) != 0);
    ArrowColumn = column;
}

// A calculation or an added row leaves the rows where they are; once they no
// longer stand in the arrow's order the arrow would tell a falsehood, so it
// goes. Sorting again instead would move the rows under the user's eyes and
// change the order the list is saved in.
void CheckSortArrow()
{
    if (ArrowColumn < 0)
        return;
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    CaptureColumn(ArrowColumn, rows);
    bool ordered = true;
    for (int i = 0; ordered && i + 1 < rows; ++i)
        ordered = CompareRows(i, i + 1, ArrowColumn) <= 0;
    ReleaseCapturedColumn();
    if (!ordered) {
        SetListSortArrow(TableWindow, -1, false);
        ArrowColumn = -1;
    }
}

// The tags are the rows' positions when the sort began, which is where the
// captured cells stand, so each comparison compares the very rows the
// control asks about.
int CompareRows(LPARAM first, LPARAM second, LPARAM column)
{
    const auto a = std::size_t(first), b = std::size_t(second);
    int result = 0;
    if (IsNumericColumn(column)) {
        if (a >= SortValues.size() || b >= SortValues.size())
            return 0;
        // The sign of the difference makes +0 and -0 equal.
        result = Sign(SortValues[a] - SortValues[b]);
    } else if (column == AzimuthColumn) {
        // Azimuths in the order of their bearings; texts that are no azimuth
        // come first, ordered among themselves as text.
        if (a >= SortValues.size() || b >= SortValues.size() || a >= SortTexts.Size() || b >= SortTexts.Size())
            return 0;
        if (SortHasBearing[a] && SortHasBearing[b])
            result = Sign(SortValues[a] - SortValues[b]);
        else if (SortHasBearing[a] != SortHasBearing[b])
            result = SortHasBearing[a] ? 1 : -1;
        else
            result = SortTexts.Compare(a, b);
    } else {
        if (a >= SortTexts.Size() || b >= SortTexts.Size())
            return 0;
        result = SortTexts.Compare(a, b);
    }
    if (!(SortDirections & DirectionBit(column)))
        result = -result;
    return result;
}
