// The clipboard over Qt's. Between OpenClipboard and CloseClipboard the
// program empties it and hands it a CF_TEXT block; closing puts that text on
// the desktop's clipboard twice: as Unicode (UTF-8) text for every program,
// with the desktop's line breaks, and as the original GBK bytes under
// "text/plain;charset=GBK" for programs that ask for them. A CF_HTML block
// handed beside it goes out as text/html in UTF-8.
#include "platform/clipboard.h"

#include "platform/gbk.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstring>

namespace {

struct ClipboardState {
    bool open = false;
    bool emptied = false;
    HWND owner = nullptr;
    HGLOBAL text = nullptr; // the blocks handed over, until the clipboard closes
    HGLOBAL html = nullptr;
};

ClipboardState Clipboard;

// The text of a CF_TEXT block: its bytes up to the first zero.
std::string BlockText(HGLOBAL block)
{
    const auto *data = static_cast<const char *>(GlobalLock(block));
    const std::size_t size = GlobalSize(block);
    std::size_t n = 0;
    while (n < size && data[n] != '\0')
        ++n;
    std::string text(data, n);
    GlobalUnlock(block);
    return text;
}

void Publish(const std::string *gbk, const std::string *htmlFragment)
{
    auto *mime = new QMimeData;
    if (gbk) {
        QString text = GbkToUnicode(*gbk);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        mime->setText(text);
        mime->setData(QStringLiteral("text/plain;charset=GBK"), QByteArray(gbk->data(), qsizetype(gbk->size())));
    }
    if (htmlFragment)
        mime->setHtml(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n") +
                      GbkToUnicode(*htmlFragment) + QStringLiteral("\n</body></html>\n"));
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

} // namespace

// Only one holder at a time: opening fails while the clipboard is open.
BOOL OpenClipboard(HWND owner)
{
    if (Clipboard.open)
        return FALSE;
    Clipboard.open = true;
    Clipboard.emptied = false;
    Clipboard.owner = owner;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!Clipboard.open)
        return FALSE;
    GlobalFree(Clipboard.text);
    GlobalFree(Clipboard.html);
    Clipboard.text = nullptr;
    Clipboard.html = nullptr;
    Clipboard.emptied = true;
    return TRUE;
}

// Takes the block (it belongs to the clipboard from now on) and returns it;
// returns nullptr, leaving the block with the caller, when the clipboard is
// not open and emptied or the format is neither text nor HTML.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block)
{
    if (!Clipboard.open || !Clipboard.emptied || (format != CF_TEXT && format != CF_HTML) || !block)
        return nullptr;
    HGLOBAL &held = format == CF_TEXT ? Clipboard.text : Clipboard.html;
    GlobalFree(held);
    held = block;
    return block;
}

BOOL CloseClipboard()
{
    if (!Clipboard.open)
        return FALSE;
    if (Clipboard.emptied) {
        if (Clipboard.text || Clipboard.html) {
            const std::string text = Clipboard.text ? BlockText(Clipboard.text) : std::string();
            const std::string html = Clipboard.html ? BlockText(Clipboard.html) : std::string();
            Publish(Clipboard.text ? &text : nullptr, Clipboard.html ? &html : nullptr);
        } else {
            QApplication::clipboard()->clear(QClipboard::Clipboard);
        }
    }
    // The desktop's clipboard has its own copy now.
    GlobalFree(Clipboard.text);
    GlobalFree(Clipboard.html);
    Clipboard = ClipboardState{};
    return TRUE;
}
