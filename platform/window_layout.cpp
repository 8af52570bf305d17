// Resizing dialogs: the client area follows the window, anchored controls
// follow the client area.
#include "platform/window_layout.h"

#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Anchored {
    QPointer<QWidget> widget;
    QRect base; // its geometry when the client area had baseSize
    UINT anchors;
};

// Lays out one dialog's client area and controls as its window changes size.
class DialogLayout : public QObject {
public:
    DialogLayout(DialogObject *dialog) : QObject(dialog->window), dialog_(dialog)
    {
        setObjectName(QStringLiteral("quorvel-layout"));
        base_ = dialog->client->size();
        dialog->window->installEventFilter(this);
    }

    static DialogLayout *Of(DialogObject *dialog)
    {
        if (!dialog || !dialog->window || !dialog->client)
            return nullptr;
        // Found by name: the class has no meta-object of its own to cast by.
        if (QObject *l =
                dialog->window->findChild<QObject *>(QStringLiteral("quorvel-layout"), Qt::FindDirectChildrenOnly))
            return static_cast<DialogLayout *>(l);
        return new DialogLayout(dialog);
    }

    void Add(QWidget *widget, UINT anchors)
    {
        // The control's place as it would be at the base size.
        const QSize now = dialog_->client->size();
        QRect g = widget->geometry();
        Anchored a{widget, g, anchors};
        a.base = Place(g, anchors, base_ - now);
        items_.push_back(a);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == dialog_->window && event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            const int menuHeight = dialog_->menuBar ? dialog_->menuBar->height() : 0;
            if (dialog_->menuBar)
                dialog_->menuBar->setGeometry(0, 0, size.width(), menuHeight);
            dialog_->client->setGeometry(0, menuHeight, size.width(), size.height() - menuHeight);
            const QSize growth = dialog_->client->size() - base_;
            for (const Anchored &a : items_)
                if (a.widget)
                    a.widget->setGeometry(Place(a.base, a.anchors, growth));
        }
        return false;
    }

private:
    static QRect Place(const QRect &base, UINT anchors, const QSize &growth)
    {
        QRect r = base;
        if (anchors & ANCHOR_RIGHT) {
            if (anchors & ANCHOR_LEFT)
                r.setWidth(base.width() + growth.width());
            else
                r.moveLeft(base.left() + growth.width());
        }
        if (anchors & ANCHOR_BOTTOM) {
            if (anchors & ANCHOR_TOP)
                r.setHeight(base.height() + growth.height());
            else
                r.moveTop(base.top() + growth.height());
        }
        return r;
    }

    DialogObject *dialog_;
    QSize base_;
    std::vector<Anchored> items_;
};

// Where the window's client area really is, asked of the X server: on X the
// toolkit's own idea of it is only what it last requested.
bool ClientOriginOnX(QWidget *w, QPoint &origin)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *c = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    const auto cookie = xcb_translate_coordinates(c, xcb_window_t(w->winId()), screen->root, 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    if (!reply)
        return false;
    origin = QPoint(reply->dst_x, reply->dst_y);
    std::free(reply);
    return true;
}

// A window manager that takes the place asked for a framed window as that
// of the frame puts it one frame width further than meant (the toolkit adds
// the frame itself). Once the window manager has answered, the window is
// moved back by what it was put off, once.
void KeepFramePlace(QWidget *w)
{
    const QVariant asked = w->property("quorvel.framePlace");
    if (!asked.isValid())
        return;
    const QPoint wanted = asked.toPoint();
    // Watched for a second: the answer may take that long, and comes once.
    auto *timer = new QTimer(w);
    timer->setInterval(50);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, w, [w, wanted, timer, ticks] {
        QPoint client;
        const bool known = w->isVisible() && ClientOriginOnX(w, client);
        const QPoint margins = w->geometry().topLeft() - w->frameGeometry().topLeft();
        const QPoint off = client - margins - wanted;
        if (known && !off.isNull())
            w->move(w->pos() - off);
        if (!known || !off.isNull() || ++*ticks >= 20) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

void MakeResizable(HWND dialog)
{
    if (!IsLiveWindow(dialog) || dialog->kind != WindowObject::Kind::Dialog)
        return;
    auto *d = static_cast<DialogObject *>(dialog);
    QWidget *w = d->window;
    const QSize size = w->size();
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    w->setMinimumSize(size);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (visible)
        w->show();
    DialogLayout::Of(d);
}

void AnchorControl(HWND control, UINT anchors)
{
    if (!IsLiveWindow(control) || !control->dialog || !control->widget)
        return;
    if (DialogLayout *l = DialogLayout::Of(control->dialog))
        l->Add(control->widget, anchors);
}

void WhenFrameKnown(HWND window, void (*action)(HWND))
{
    QWidget *w = WidgetOf(window);
    if (!w || !w->isWindow() || !action)
        return;
    // Polls from the event loop: the frame comes with the window manager's
    // answer to the window being shown, which arrives without an event of
    // its own. Where nothing has come after two seconds there is no frame.
    auto *timer = new QTimer(w);
    timer->setInterval(20);
    const QRect placed = w->geometry();
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, w, [w, window, action, timer, placed, ticks]() mutable {
        if (!w->isVisible()) {
            if (++*ticks > 100)
                timer->deleteLater();
            return;
        }
        const bool framed = w->frameGeometry() != w->geometry();
        const bool moved = w->size() != placed.size() || (!framed && w->pos() != placed.topLeft());
        if (framed || moved || ++*ticks > 100) {
            timer->stop();
            timer->deleteLater();
            if (framed && !moved && IsLiveWindow(window)) {
                action(window);
                KeepFramePlace(w);
            }
        }
    });
    timer->start();
}
