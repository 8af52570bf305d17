// A header click sorts the table: longitude, elevation and polarization as
// numbers, azimuth by bearing, names as text, each column flipping between
// ascending and descending on its own.
#include "ui/sorting.h"

#include "core/field_limits.h"
#include "numeric/numeric_text.h"
#include "platform/list_control.h"
#include "platform/list_extras.h"
#include "platform/text_compare.h"
#include "ui/main_dialog.h"

#include <cstring>

std::uint32_t SortDirections;

namespace {

std::uint32_t DirectionBit(LPARAM column)
{
    return column >= 0 && column < 32 ? std::uint32_t(1) << column : 0;
}

bool IsNumericColumn(LPARAM column)
{
    return column == 1 || column == 2 || column == 4;
}

constexpr LPARAM AzimuthColumn = 3;

int Sign(long double difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// The bearing of an azimuth text, clockwise from north in degrees: 北偏东x
// is x, 南偏东x is 180 - x, 南偏西x is 180 + x, 北偏西x is 360 - x, 正北 is 0
// and 正南 180. An angle that does not convert counts as 0, as in the numeric
// columns. False for a text that is no azimuth (an empty cell).
bool Bearing(const char *text, long double &bearing)
{
    struct Direction {
        const char *word;
        long double base;
        int turn; // how the angle after the word adds to the base
    };
    static const Direction directions[] = {
        {"北偏东", 0, 1}, {"南偏东", 180, -1}, {"南偏西", 180, 1}, {"北偏西", 360, -1},
    };
    if (std::strcmp(text, "正北") == 0) {
        bearing = 0;
        return true;
    }
    if (std::strcmp(text, "正南") == 0) {
        bearing = 180;
        return true;
    }
    for (const Direction &d : directions) {
        const std::size_t n = std::strlen(d.word);
        if (std::strncmp(text, d.word, n) != 0)
            continue;
        // The angle runs from after the word to the closing 度.
        char angle[CellTextSize] = {};
        std::strncpy(angle, text + n, sizeof angle - 1);
        const std::size_t length = std::strlen(angle);
        static const char degree[] = "度";
        const std::size_t d_length = sizeof degree - 1;
        if (length >= d_length && std::strcmp(angle + length - d_length, degree) == 0)
            angle[length - d_length] = 0;
        long double value = 0;
        TextToReal(angle, value);
        bearing = d.base + d.turn * value;
        return true;
    }
    return false;
}

// Azimuths in the order of their bearings; texts that are no azimuth come
// first, ordered among themselves as text.
int CompareAzimuths(const char *a, const char *b)
{
    long double x = 0, y = 0;
    const bool first = Bearing(a, x), second = Bearing(b, y);
    if (first && second)
        return Sign(x - y);
    if (first != second)
        return first ? 1 : -1;
    return lstrcmpi(a, b);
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
    SendMessage(TableWindow, LVM_SORTITEMS, WPARAM(column), reinterpret_cast<LPARAM>(&CompareRows));
    // The column's title shows which way the rows now go.
    SetListSortArrow(TableWindow, column, (SortDirections & DirectionBit(column)) != 0);
}

// Our list control keeps every row where it stood until the new order is
// decided, so looking the texts up by the tags, the positions before the sort,
// compares the very rows the control asks about. Each comparison reads and
// converts afresh: nothing is cached between sorts or between comparisons.
int CompareRows(LPARAM first, LPARAM second, LPARAM column)
{
    char a[CellTextSize], b[CellTextSize];
    GetCellText(int(first), int(column), a, sizeof a);
    GetCellText(int(second), int(column), b, sizeof b);

    int result;
    if (IsNumericColumn(column)) {
        // A text that does not convert leaves 0 and sorts with the zeros.
        // The sign of the difference makes +0 and -0 equal.
        long double x, y;
        TextToReal(a, x);
        TextToReal(b, y);
        result = Sign(x - y);
    } else if (column == AzimuthColumn) {
        result = CompareAzimuths(a, b);
    } else {
        result = lstrcmpi(a, b);
    }
    if (!(SortDirections & DirectionBit(column)))
        result = -result;
    return result;
}
