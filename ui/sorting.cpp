// A header click sorts the table: longitude, elevation and polarization as
// numbers, name and azimuth as text, each column flipping between ascending
// and descending on its own.
#include "ui/sorting.h"

#include "core/field_limits.h"
#include "numeric/numeric_text.h"
#include "platform/list_control.h"
#include "platform/text_compare.h"
#include "ui/main_dialog.h"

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
        const long double difference = x - y;
        result = difference < 0 ? -1 : difference > 0 ? 1 : 0;
    } else {
        result = lstrcmpi(a, b);
    }
    if (!(SortDirections & DirectionBit(column)))
        result = -result;
    return result;
}
