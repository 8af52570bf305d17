// Copying the site summary and the results table to the clipboard as one
// GBK text laid out in fixed-width columns, ready to paste into an editor.
#include "ui/clipboard_export.h"

#include "core/field_limits.h"
#include "platform/clipboard.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"
#include "app/results.h"

#include <cstddef>
#include <cstring>
#include <string>

void CopyResultsToClipboard()
{
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    if (rows <= 0)
        return;

    // The summary is read before the cells take over WorkText.
    GetDlgItemText(MainWindow, IDC_SUMMARY, WorkText, ExportReadSize);
    const std::string summary = WorkText;
    const std::string text = ResultsTable(summary.c_str(), rows, [](int row, int column) {
        GetCellText(row, column, WorkText, ExportReadSize);
        return static_cast<const char *>(WorkText);
    });

    // The text and its zero byte (the block starts zeroed).
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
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
