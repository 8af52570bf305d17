// Messages and the operations on any window: text, enabling, focus, place
// and size, the replaceable procedure.
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>

namespace {

struct DesktopObject : WindowObject {
    DesktopObject() : WindowObject(Kind::Desktop) {}
};

} // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveWindow(window))
        return 0;
    return window->proc ? window->proc(window, message, wParam, lParam) : window->Handle(message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsLiveWindow(window) ? window->Handle(message, wParam, lParam) : 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int id)
{
    DialogObject *d = LiveDialog(dialog);
    if (!d)
        return nullptr;
    for (WindowObject *c : d->children)
        if (c->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND control) { return IsLiveWindow(control) ? control->id : 0; }

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    DialogObject *d = LiveDialog(parent);
    if (!d || !proc)
        return FALSE;
    const std::vector<WindowObject *> children = d->children;
    for (WindowObject *c : children)
        if (IsLiveWindow(c) && !proc(c, lParam))
            break;
    return TRUE;
}

BOOL SetWindowText(HWND window, const char *text) { return BOOL(SendMessage(window, WM_SETTEXT, 0, LPARAM(text))); }

int GetWindowText(HWND window, char *buffer, int size)
{
    if (!IsLiveWindow(window)) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return int(SendMessage(window, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

BOOL SetDlgItemText(HWND dialog, int id, const char *text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, char *buffer, int size)
{
    return UINT(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    QWidget *w = WidgetOf(window);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = w->isEnabled() ? FALSE : TRUE;
    w->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window)
{
    QWidget *w = WidgetOf(window);
    return w && w->isEnabled();
}

BOOL SetForegroundWindow(HWND window)
{
    QWidget *w = WidgetOf(window);
    if (!w)
        return FALSE;
    w->window()->raise();
    w->window()->activateWindow();
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT *rect)
{
    if (!rect || !IsLiveWindow(window))
        return FALSE;
    QRect r;
    if (window->kind == WindowObject::Kind::Desktop) {
        r = QGuiApplication::primaryScreen()->geometry();
    } else if (QWidget *w = window->widget) {
        if (w->isWindow())
            r = w->frameGeometry();
        else
            r = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    } else {
        return FALSE;
    }
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    QWidget *w = WidgetOf(window);
    if (!w)
        return FALSE;
    if (w->isWindow()) {
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        const QSize client(width - (frame.width() - inner.width()), height - (frame.height() - inner.height()));
        if (client != w->size()) {
            if (w->minimumSize() == w->maximumSize())
                w->setFixedSize(client);
            else
                w->resize(client);
        }
        w->move(x, y);
        // Where the frame was asked to go, for a window manager that moves
        // framed windows by the frame's width once more (see window_layout).
        w->setProperty("quorvel.framePlace", QPoint(x, y));
    } else {
        w->setGeometry(x, y, width, height);
    }
    return TRUE;
}

HWND GetDesktopWindow()
{
    static DesktopObject desktop;
    return &desktop;
}

BOOL GetCursorPos(POINT *point)
{
    if (!point)
        return FALSE;
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

HWND CreateWindowEx(DWORD, const char *className, const char *, DWORD style, int, int, int, int, HWND parent, HMENU,
                    HINSTANCE, void *)
{
    if (className && QByteArray(className) == TOOLTIPS_CLASS)
        return CreateToolTip(parent, style);
    return nullptr;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    if (!IsLiveWindow(window))
        return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        previous = LONG_PTR(window->proc);
        window->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_USERDATA:
        previous = window->userData;
        window->userData = value;
        break;
    default:
        break;
    }
    return previous;
}

LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    if (!IsLiveWindow(window))
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return LONG_PTR(window->proc);
    case GWLP_USERDATA:
        return window->userData;
    default:
        return 0;
    }
}
