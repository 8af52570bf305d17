// What every window shares: its text kept as the program's bytes, the class's
// default handling of messages, and notifications to its dialog.
#include "platform/gbk.h"
#include "platform/internal.h"

WindowObject::WindowObject(Kind k) : kind(k), proc(DefWindowProc) { RegisterWindow(this); }

WindowObject::~WindowObject() { UnregisterWindow(this); }

LRESULT WindowObject::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        SetText(reinterpret_cast<const char *>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyTextOut(CurrentText(), reinterpret_cast<char *>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(CurrentText().size());
    case WM_GETFONT:
        return dialog ? LRESULT(dialog->fontHandle) : 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETCURSOR:
        if (CursorTarget)
            CursorTarget->unsetCursor();
        return TRUE;
    default:
        return 0;
    }
}

QString WindowObject::ToScreen(const std::string &text) const { return GbkToUnicode(text); }

std::string WindowObject::FromScreen(const QString &text) const { return UnicodeToGbk(text); }

QString WindowObject::ScreenText() const { return shown; }

void WindowObject::PutOnScreen(const QString &) {}

void WindowObject::SetText(const char *text)
{
    bytes = text ? text : "";
    shown = ToScreen(bytes);
    PutOnScreen(shown);
    TextWasSet();
}

const std::string &WindowObject::CurrentText()
{
    const QString now = ScreenText();
    if (now != shown) {
        bytes = FromScreen(now);
        shown = now;
    }
    return bytes;
}

void WindowObject::Notify(unsigned code)
{
    if (dialog && dialog->Live())
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(unsigned(id), code), LPARAM(this));
}

LRESULT WindowObject::NotifyDialog(NotifyHeader &header)
{
    header.from = this;
    header.id = UINT_PTR(id);
    if (dialog && dialog->Live())
        return SendMessage(dialog, WM_NOTIFY, WPARAM(id), LPARAM(&header));
    return 0;
}

QString ScreenLines(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}
