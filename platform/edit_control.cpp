// Edit fields, one line or several: typing limits counted in GBK bytes, and
// the change and focus notifications.
#include "platform/gbk.h"
#include "platform/internal.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

std::size_t GbkBytes(const QString &text) { return UnicodeToGbk(text).size(); }

struct EditObject : WindowObject {
    EditObject() : WindowObject(Kind::Edit) {}

    QLineEdit *line = nullptr;
    QPlainTextEdit *multi = nullptr;
    std::size_t limit = 0; // typing limit in GBK bytes, 0: none
    bool focusNoticed = false;
    QString last; // the text as of the last notification

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case EM_LIMITTEXT:
            limit = std::size_t(wParam);
            return 0;
        case EM_SETREADONLY:
            if (line)
                line->setReadOnly(wParam != 0);
            if (multi)
                multi->setReadOnly(wParam != 0);
            return TRUE;
        default:
            return WindowObject::Handle(message, wParam, lParam);
        }
    }

    // A multi-line field breaks its lines at CR LF; a line feed on its own
    // is no line break and shows as nothing (the text keeps it).
    QString ToScreen(const std::string &text) const override
    {
        if (!multi)
            return GbkToUnicode(text);
        QString s = GbkToUnicode(text);
        for (qsizetype i = s.size(); i-- > 0;)
            if (s[i] == QChar('\n') && (i == 0 || s[i - 1] != QChar('\r')))
                s.remove(i, 1);
        return ScreenLines(s);
    }

    std::string FromScreen(const QString &text) const override
    {
        if (!multi)
            return UnicodeToGbk(text);
        QString s = text;
        s.replace(QChar('\n'), QStringLiteral("\r\n"));
        return UnicodeToGbk(s);
    }

    QString ScreenText() const override
    {
        if (line)
            return line->text();
        if (multi)
            return multi->toPlainText();
        return shown;
    }

    void PutOnScreen(const QString &text) override
    {
        if (line) {
            const QSignalBlocker block(line);
            line->setText(text);
            line->setCursorPosition(0);
        } else if (multi) {
            const QSignalBlocker block(multi);
            multi->setPlainText(text);
        }
        last = text;
    }

    // A text set by the program reports like typing, even when unchanged and
    // while the field is disabled.
    void TextWasSet() override
    {
        Notify(EN_UPDATE);
        Notify(EN_CHANGE);
    }

    // Typing that would pass the limit keeps only what fits of the inserted
    // text (whole characters) and reports the limit.
    void Typed()
    {
        QString now = ScreenText();
        if (line && limit > 0 && GbkBytes(now) > limit) {
            const qsizetype common = std::min(now.size(), last.size());
            qsizetype prefix = 0;
            while (prefix < common && now[prefix] == last[prefix])
                ++prefix;
            qsizetype suffix = 0;
            while (suffix < common - prefix && now[now.size() - 1 - suffix] == last[last.size() - 1 - suffix])
                ++suffix;
            const QString head = now.left(prefix), tail = now.right(suffix);
            const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
            long long room = static_cast<long long>(limit) - static_cast<long long>(GbkBytes(head)) -
                             static_cast<long long>(GbkBytes(tail));
            QString kept;
            for (qsizetype i = 0; i < inserted.size();) {
                const qsizetype n = (inserted[i].isHighSurrogate() && i + 1 < inserted.size()) ? 2 : 1;
                const QString ch = inserted.mid(i, n);
                const long long size = static_cast<long long>(GbkBytes(ch));
                if (size > room)
                    break;
                room -= size;
                kept += ch;
                i += n;
            }
            if (kept.size() != inserted.size()) {
                now = head + kept + tail;
                {
                    const QSignalBlocker block(line);
                    line->setText(now);
                    line->setCursorPosition(int(prefix + kept.size()));
                }
                Notify(EN_MAXTEXT);
            }
        }
        if (now != last) {
            last = now;
            Notify(EN_UPDATE);
            Notify(EN_CHANGE);
        }
    }

    void FocusGained()
    {
        if (!focusNoticed) {
            focusNoticed = true;
            Notify(EN_SETFOCUS);
        }
    }

    void FocusLost()
    {
        if (focusNoticed) {
            focusNoticed = false;
            Notify(EN_KILLFOCUS);
        }
    }

    void EnsureFocusNotice() override
    {
        if (widget && widget->window()->focusWidget() == widget)
            FocusGained();
    }
};

// Focus changes caused by a popup menu opening over the field are not real
// focus changes: the field keeps the keyboard once the menu closes.
bool RealFocusChange(const QFocusEvent *event) { return event->reason() != Qt::PopupFocusReason; }

// A Qt field that reports real focus changes to its edit object.
template <typename Field>
class ReportingField : public Field {
public:
    ReportingField(EditObject *owner, QWidget *parent) : Field(parent), owner_(owner) {}

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        Field::focusInEvent(event);
        if (RealFocusChange(event))
            owner_->FocusGained();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        Field::focusOutEvent(event);
        if (RealFocusChange(event))
            owner_->FocusLost();
    }

    EditObject *owner_;
};

using EditLine = ReportingField<QLineEdit>;

class EditText : public ReportingField<QPlainTextEdit> {
public:
    using ReportingField::ReportingField;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // A field that wants Enter keeps it, also when it is read-only.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (owner_->style & ES_WANTRETURN)) {
            if (!isReadOnly())
                QPlainTextEdit::keyPressEvent(event);
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

WindowObject *MakeEdit(QWidget *parent, const ControlTemplate &t)
{
    auto *e = new EditObject;
    if (t.style & ES_MULTILINE) {
        auto *w = new EditText(e, parent);
        w->setLineWrapMode((t.style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                     : QPlainTextEdit::WidgetWidth);
        w->setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        w->setTabChangesFocus(true);
        w->setReadOnly(t.style & ES_READONLY);
        QObject::connect(w, &QPlainTextEdit::textChanged, [e] { e->Typed(); });
        e->multi = w;
        e->widget = w;
    } else {
        auto *w = new EditLine(e, parent);
        w->setReadOnly(t.style & ES_READONLY);
        w->setFrame(t.style & WS_BORDER);
        QObject::connect(w, &QLineEdit::textEdited, [e](const QString &) { e->Typed(); });
        e->line = w;
        e->widget = w;
    }
    return e;
}
