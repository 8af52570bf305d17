// Copying the site summary and the results table to the clipboard as one
// GBK text laid out in fixed-width columns, ready to paste into an editor.
#include "ui/clipboard_export.h"

#include "core/field_limits.h"
#include "core/gbk_bytes.h"
#include "platform/clipboard.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

struct Column {
    const char *title;
    int width;   // bytes
};

// The five columns of the table in order; the widths add up to 78.
const Column Columns[] = {
    {"卫星名称", 36}, {"卫星经度", 10}, {"天线仰角", 10}, {"天线方位角", 14}, {"极化角", 8},
};

constexpr int LineWidth = 80;   // a field line and its CR LF; also the rule of hyphens

void Put(char *&position, const char *bytes, std::size_t count)
{
    std::memcpy(position, bytes, count);
    position += count;
}

} // namespace

// Only whole characters go into the field: a two-byte character that would
// not fit in the last byte is left out, and that byte becomes a space too.
void PutFixedField(char *&position, const char *text, int width)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    int used = 0;
    while (used < width && bytes[used] != 0) {
        const int unit = IsGbkLeadByte(bytes[used]) && IsGbkTrailByte(bytes[used + 1]) ? 2 : 1;
        if (used + unit > width)
            break;
        used += unit;
    }
    Put(position, text, std::size_t(used));
    std::memset(position, ' ', std::size_t(width - used));
    position += width - used;
}

void CopyResultsToClipboard()
{
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    if (rows <= 0)
        return;

    GetDlgItemText(MainWindow, IDC_SUMMARY, WorkText, ExportReadSize);
    const std::size_t summaryLength = std::strlen(WorkText);

    // Room for the summary, its blank line, the header, the rule, the rows
    // and the zero byte, with a little to spare.
    const std::size_t size = std::size_t(rows + 2) * LineWidth + 10 + summaryLength + 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return;
    char *const start = static_cast<char *>(GlobalLock(block));
    char *position = start;

    // The summary goes in before the cells are read into WorkText.
    Put(position, WorkText, summaryLength);
    Put(position, "\r\n\r\n", 4);
    for (const Column &c : Columns)
        PutFixedField(position, c.title, c.width);
    Put(position, "\r\n", 2);
    std::memset(position, '-', LineWidth);
    position += LineWidth;
    Put(position, "\r\n", 2);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < int(std::size(Columns)); ++column) {
            GetCellText(row, column, WorkText, ExportReadSize);
            PutFixedField(position, WorkText, Columns[column].width);
        }
        Put(position, "\r\n", 2);
    }
    *position = '\0';
    GlobalUnlock(block);

    // The block belongs to the clipboard only once it has been taken; a
    // clipboard that cannot be opened, or refuses it, leaves it to us.
    if (!OpenClipboard(MainWindow)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}
