// Copying the site summary and the results table to the clipboard as one
// GBK text laid out in fixed-width columns, ready to paste into an editor,
// and beside it the table in HTML, ready to paste into a spreadsheet.
#include "ui/clipboard_export.h"

#include "app/results.h"
#include "core/field_limits.h"
#include "platform/clipboard.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

// A movable block holding the text and its zero byte (the block starts
// zeroed); null when it cannot be had.
HGLOBAL TextBlock(const std::string &text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), text.data(), text.size());
    GlobalUnlock(block);
    return block;
}

} // namespace

void CopyResultsToClipboard()
{
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    if (rows <= 0)
        return;

    // The summary is read before the cells take over WorkText.
    GetDlgItemText(MainWindow, IDC_SUMMARY, WorkText, ExportReadSize);
    const std::string summary = WorkText;
    const auto cell = [](int row, int column) {
        GetCellText(row, column, WorkText, ExportReadSize);
        return static_cast<const char *>(WorkText);
    };
    const std::string text = ResultsTable(summary.c_str(), rows, cell);
    // The same cells as an HTML table, for spreadsheets.
    const std::string html = ResultsHtmlTable(rows, cell);

    HGLOBAL block = TextBlock(text);
    if (!block)
        return;
    HGLOBAL htmlBlock = TextBlock(html);

    // A block belongs to the clipboard only once it has been taken; a
    // clipboard that cannot be opened, or refuses it, leaves it to us.
    if (!OpenClipboard(MainWindow)) {
        GlobalFree(block);
        GlobalFree(htmlBlock);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    if (htmlBlock && !SetClipboardData(CF_HTML, htmlBlock))
        GlobalFree(htmlBlock);
    CloseClipboard();
}
