// The handles that are alive, and the bridges between handles and widgets.
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QMenuBar>
#include <QVariant>

#include <unordered_set>

namespace {

std::unordered_set<WindowObject *> &LiveWindows()
{
    static std::unordered_set<WindowObject *> live;
    return live;
}

// The window last found alive: a message goes through several checks of the
// same handle, and a table refresh sends thousands to one control, so the
// set is searched once for a run of them.
HWND LastLiveWindow = nullptr;

} // namespace

bool IsLiveWindow(HWND window)
{
    if (window && window == LastLiveWindow)
        return true;
    if (!window || LiveWindows().count(window) == 0)
        return false;
    LastLiveWindow = window;
    return true;
}

DialogObject *LiveDialog(HWND window)
{
    if (!IsLiveWindow(window) || window->kind != WindowObject::Kind::Dialog)
        return nullptr;
    return static_cast<DialogObject *>(window);
}

void RegisterWindow(WindowObject *window) { LiveWindows().insert(window); }

void UnregisterWindow(WindowObject *window)
{
    LiveWindows().erase(window);
    if (window == LastLiveWindow)
        LastLiveWindow = nullptr;
}

QWidget *WidgetOf(HWND window) { return IsLiveWindow(window) ? window->widget.data() : nullptr; }

HWND WindowOf(const QWidget *widget)
{
    // A control's inner parts (a list's viewport) belong to the control; the
    // walk never leaves the widget's own top-level window.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant v = widget->property(WindowProperty);
        if (v.isValid()) {
            auto *w = reinterpret_cast<WindowObject *>(v.value<quintptr>());
            return IsLiveWindow(w) ? w : nullptr;
        }
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

QMenuBar *MenuBarOf(HWND dialog)
{
    DialogObject *d = LiveDialog(dialog);
    return d ? d->menuBar : nullptr;
}
