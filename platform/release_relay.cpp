// A press grabs the mouse for the widget under it until the release, so Qt
// delivers the release there. Statics do not hold on to the mouse: a button
// pressed on the dialog's background or on a static and released over a
// static that takes mouse input ends on that static, wherever it was pressed.
// Controls that keep the mouse while it is held (buttons, edits, the list)
// keep their release.
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

// The window object a widget belongs to: its own, or that of the nearest
// parent that has one (the client area belongs to its dialog).
HWND OwningWindow(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (HWND window = WindowOf(w))
            return window;
    return nullptr;
}

bool LetsGoOfTheMouse(HWND window)
{
    return window->kind == WindowObject::Kind::Dialog || window->kind == WindowObject::Kind::Static ||
           window->kind == WindowObject::Kind::GroupBox;
}

class ReleaseRelay : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType())
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        auto *receiver = static_cast<QWidget *>(watched);
        // A release that nobody takes travels up to the parents: look at it once.
        const QPoint global = e->globalPosition().toPoint();
        const bool seen = e->timestamp() == lastTime_ && global == lastPoint_ && lastReceiver_ &&
                          receiver->isAncestorOf(lastReceiver_);
        lastTime_ = e->timestamp();
        lastPoint_ = global;
        lastReceiver_ = receiver;
        if (seen || e->button() != Qt::LeftButton)
            return false;

        HWND pressed = OwningWindow(receiver);
        if (!IsLiveWindow(pressed) || !LetsGoOfTheMouse(pressed))
            return false;
        QWidget *top = receiver->window();
        HWND target = OwningWindow(top->childAt(top->mapFromGlobal(global)));
        if (!IsLiveWindow(target) || target == pressed || target->kind != WindowObject::Kind::Static ||
            !target->widget || !target->widget->isEnabled())
            return false;
        if (SendMessage(target, WM_NCHITTEST, 0, 0) == HTTRANSPARENT)
            return false;
        const QPoint local = target->widget->mapFromGlobal(global);
        SendMessage(target, WM_LBUTTONUP, 0, MAKELPARAM(unsigned(local.x()), unsigned(local.y())));
        return false;
    }

private:
    ulong lastTime_ = 0;
    QPoint lastPoint_;
    QPointer<QWidget> lastReceiver_;
};

} // namespace

void RelayReleasesToStatics()
{
    static ReleaseRelay *relay = nullptr;
    if (!relay) {
        relay = new ReleaseRelay(qApp);
        qApp->installEventFilter(relay);
    }
}
