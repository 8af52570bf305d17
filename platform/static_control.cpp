// Statics: texts, icons, etched lines; with SS_NOTIFY they report clicks.
#include "platform/gbk.h"
#include "platform/internal.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

struct StaticObject : WindowObject {
    StaticObject() : WindowObject(Kind::Static) {}
    QLabel *label = nullptr;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_NCHITTEST:
            return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONUP:
            if (style & SS_NOTIFY)
                Notify(STN_CLICKED);
            return 0;
        default:
            return WindowObject::Handle(message, wParam, lParam);
        }
    }

    QString ToScreen(const std::string &text) const override { return ScreenLines(GbkToUnicode(text)); }
    void PutOnScreen(const QString &text) override
    {
        if (label && (style & SS_TYPEMASK) <= SS_RIGHT)
            label->setText(text);
    }
    QString ScreenText() const override { return shown; }

    // The mouse reaches the static only when its hit test says so.
    bool TakesMouse() { return SendMessage(this, WM_NCHITTEST, 0, 0) != HTTRANSPARENT; }
};
class StaticLabel : public QLabel {
public:
    StaticLabel(StaticObject *owner, QWidget *parent) : QLabel(parent), owner_(owner) { setMouseTracking(true); }

    void SendCursor()
    {
        CursorTarget = this;
        SendMessage(owner_, WM_SETCURSOR, WPARAM(owner_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CursorTarget = nullptr;
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Enter && IsLiveWindow(owner_) && owner_->TakesMouse())
            SendCursor();
        return QLabel::event(e);
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!owner_->TakesMouse()) {
            unsetCursor();
            e->ignore();
            return;
        }
        SendCursor();
        SendMessage(owner_, WM_MOUSEMOVE, 0, PointParam(e->position().toPoint()));
        e->accept();
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (!owner_->TakesMouse()) {
            e->ignore();
            return;
        }
        if (e->button() == Qt::LeftButton)
            SendMessage(owner_, WM_LBUTTONDOWN, 0, PointParam(e->position().toPoint()));
        e->accept();
    }

    // The left button's release message comes from the dialog's mouse
    // routing, which knows where the press went.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!owner_->TakesMouse()) {
            e->ignore();
            return;
        }
        e->accept();
    }

    // The dialog may choose the colours and the font of a text static.
    void paintEvent(QPaintEvent *e) override
    {
        const DWORD type = owner_->style & SS_TYPEMASK;
        if (type > SS_RIGHT || !owner_->dialog || !owner_->dialog->Live()) {
            QLabel::paintEvent(e);
            return;
        }
        DrawingContext dc;
        dc.font = font();
        const LRESULT brush = SendMessage(owner_->dialog, WM_CTLCOLORSTATIC, WPARAM(&dc), LPARAM(owner_));
        if (!brush) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter painter(this);
        auto *b = reinterpret_cast<GdiObject *>(brush);
        if (!(b->kind == GdiObject::Kind::Brush && b->stock))
            painter.fillRect(rect(), palette().window());
        painter.setFont(dc.font);
        const int flags = int(alignment()) | Qt::TextWordWrap;
        const QRect area = contentsRect();
        if (dc.backSet)
            painter.fillRect(painter.boundingRect(area, flags, text()), ColourOf(dc.backColour));
        painter.setPen(dc.textSet ? ColourOf(dc.textColour) : palette().windowText().color());
        painter.drawText(area, flags, text());
    }

private:
    StaticObject *owner_;
};

} // namespace

WindowObject *MakeStatic(QWidget *parent, const ControlTemplate &t)
{
    auto *s = new StaticObject;
    auto *w = new StaticLabel(s, parent);
    w->setTextFormat(Qt::PlainText);
    w->setFocusPolicy(Qt::NoFocus);
    const DWORD type = t.style & SS_TYPEMASK;
    if (type == SS_ICON) {
        if (HICON icon = LoadIcon(GetModuleHandle(nullptr), t.image)) {
            w->setPixmap(icon->pixmap);
            w->resize(icon->pixmap.size()); // an icon static takes the icon's own size
        }
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else if (type == SS_ETCHEDHORZ) {
        w->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        w->setFixedHeight(2);
    } else {
        const Qt::Alignment horizontal = type == SS_CENTER  ? Qt::AlignHCenter
                                         : type == SS_RIGHT ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        w->setAlignment(horizontal | Qt::AlignTop);
        w->setWordWrap(true);
    }
    s->label = w;
    s->widget = w;
    return s;
}
