// The left button inside a dialog's client area: which control takes a press
// and which one hears the release.
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// The control under a point of the client area that takes mouse input, as
// the pointer finds it: the earliest control in creation order lies on top,
// and hidden, disabled and transparent controls let the pointer through.
WindowObject *ControlAt(DialogObject *d, const QPoint &clientPoint, const QPoint &globalPoint)
{
    for (WindowObject *c : d->children) {
        QWidget *w = c->widget;
        if (!w || !w->isVisible() || !w->isEnabled() || !w->geometry().contains(clientPoint))
            continue;
        if (SendMessage(c, WM_NCHITTEST, 0, PointParam(globalPoint)) != HTTRANSPARENT)
            return c;
    }
    return nullptr;
}

DialogObject *DialogOfWidget(const QWidget *widget)
{
    HWND window = WindowOf(widget);
    if (!window)
        return nullptr;
    if (DialogObject *d = LiveDialog(window))
        return d;
    return window->dialog;
}

// Gives the left button to controls as the desktop does. An input control
// (a button, an edit, the list) that takes a press keeps the mouse until the
// release: the release is reported to it, in its own coordinates, wherever
// the pointer is then. After a press on the dialog itself (its background),
// on a static, or on a control that lets the mouse through, the release goes
// to the control under the pointer. Qt delivers
// the button's own events (a push button clicks, an edit selects); this
// adds the release message for statics, which is all the dialogs read.
//
// An application filter sees a mouse event once for each widget it is
// offered to on its way up to the window; each press sets the state afresh
// and the first sight of the release ends it.
class MouseRouter : public QObject {
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        if (!object->isWidgetType() || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        auto *widget = static_cast<QWidget *>(object);
        DialogObject *d = DialogOfWidget(widget);
        if (!d || !d->Live() || !d->client)
            return false;
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        const bool inClient = widget == d->client || d->client->isAncestorOf(widget);
        if (type != QEvent::MouseButtonRelease) {
            if (inClient) {
                d->mouseDown = true;
                // Statics, links included, do not hold on to the mouse: the
                // release after a press on one goes to whatever is under the
                // pointer then, so dragging off a link opens nothing.
                WindowObject *pressed = ControlAt(d, d->client->mapFromGlobal(global), global);
                d->mouseOwner = pressed && pressed->kind != WindowObject::Kind::Static ? pressed : nullptr;
            } else if (!widget->isAncestorOf(d->client)) {
                d->mouseDown = false; // the menu bar or the frame: none of ours
                d->mouseOwner = nullptr;
            }
            return false;
        }
        if (!inClient || !d->mouseDown)
            return false;
        HWND owner = d->mouseOwner;
        d->mouseDown = false;
        d->mouseOwner = nullptr;
        HWND target = owner ? owner : ControlAt(d, d->client->mapFromGlobal(global), global);
        if (IsLiveWindow(target) && target->kind == WindowObject::Kind::Static && target->widget)
            SendMessage(target, WM_LBUTTONUP, 0, PointParam(target->widget->mapFromGlobal(global)));
        return false;
    }
};

} // namespace

QWidget *MakeClientArea(QWidget *parent)
{
    static MouseRouter *router = nullptr;
    if (!router) {
        router = new MouseRouter;
        QCoreApplication::instance()->installEventFilter(router);
    }
    return new QWidget(parent);
}
