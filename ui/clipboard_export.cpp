// Copying the site summary and the results table to the clipboard as one
// GBK text laid out in fixed-width columns, ready to paste into an editor.
#include "ui/clipboard_export.h"

#include "platform/clipboard.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

#include <cstddef>
#include <cstring>
#include <string>

void CopyResultsToClipboard()
{
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    if (rows <= 0)
        return;

    // The summary is read before the cells take over WorkText.
    GetDlgItemText(MainWindow, IDC_SUMMARY, WorkText, 511);
    const std::string summary = WorkText;
    const std::string text = ResultsTable(summary.c_str(), rows, [](int row, int column) {
        GetCellText(row, column, WorkText, 511);
        return static_cast<const char *>(WorkText);
    });

    // Room for the text and its zero byte, with a little to spare.
    const std::size_t size = std::size_t(rows + 2) * 80 + 10 + summary.size() + 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return;
    std::memcpy(GlobalLock(block), text.data(), text.size());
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
