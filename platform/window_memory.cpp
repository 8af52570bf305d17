// Window placements in the program's per-user settings (the names its
// resources give), one group per window name.
#include "platform/window_memory.h"

#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTreeView>
#include <QVariant>

#include <QEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QSettings> Settings() { return OpenProgramSettings(); }

std::vector<QTreeView *> ListsOf(HWND window)
{
    std::vector<QTreeView *> lists;
    if (!IsLiveWindow(window) || window->kind != WindowObject::Kind::Dialog)
        return lists;
    for (WindowObject *c : static_cast<DialogObject *>(window)->children)
        if (c->kind == WindowObject::Kind::List)
            if (auto *view = qobject_cast<QTreeView *>(c->widget.data()))
                lists.push_back(view);
    return lists;
}

// Whether enough of the frame's top (where it is dragged) lies on a screen.
bool OnSomeScreen(const QRect &frame)
{
    const QRect grip(frame.left(), frame.top(), frame.width(), 24);
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(grip);
        if (shared.width() >= std::min(100, frame.width()) && shared.height() >= std::min(8, grip.height()))
            return true;
    }
    return false;
}

// Runs an action once, when the window first shows.
class WhenShown : public QObject {
public:
    WhenShown(QWidget *window, std::function<void()> action) : QObject(window), action_(std::move(action))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && action_) {
            const auto action = std::move(action_);
            action_ = nullptr;
            action();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

bool RestoreWindowPlacement(HWND window, const char *name)
{
    QWidget *w = WidgetOf(window);
    if (!w || !w->isWindow() || !name)
        return false;
    const auto settings = Settings();
    QSettings &s = *settings;
    s.beginGroup(QString::fromUtf8(name));
    const QSize size = s.value(QStringLiteral("size")).toSize();
    const QVariant position = s.value(QStringLiteral("position"));
    const QStringList widths = s.value(QStringLiteral("columns")).toStringList();
    s.endGroup();
    if (!size.isValid())
        return false;

    QSize wanted = size.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
    if (QScreen *screen = w->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size()).expandedTo(w->minimumSize());
    w->resize(wanted);
    if (position.isValid()) {
        const QPoint at = position.toPoint();
        if (OnSomeScreen(QRect(at, wanted)))
            w->move(at);
    }

    // The widths of every list, in creation order, each list's columns
    // separated by commas. A window not yet shown gets its new size only
    // as it appears; the widths are set after that, so that nothing that
    // follows the size changes them again.
    const std::vector<QTreeView *> lists = ListsOf(window);
    auto apply = [lists, widths] {
        for (std::size_t i = 0; i < lists.size() && i < std::size_t(widths.size()); ++i) {
            const QStringList columns = widths[qsizetype(i)].split(QLatin1Char(','));
            for (int c = 0; c < columns.size() && c < lists[i]->header()->count(); ++c) {
                bool ok = false;
                const int width = columns[c].toInt(&ok);
                if (ok && width > 0 && width < 10000)
                    lists[i]->setColumnWidth(c, width);
            }
        }
    };
    if (w->isVisible())
        apply();
    else
        new WhenShown(w, apply);
    return true;
}

void SaveWindowPlacement(HWND window, const char *name)
{
    QWidget *w = WidgetOf(window);
    if (!w || !w->isWindow() || !name)
        return;
    QStringList widths;
    for (QTreeView *view : ListsOf(window)) {
        QStringList columns;
        for (int c = 0; c < view->header()->count(); ++c)
            columns << QString::number(view->columnWidth(c));
        widths << columns.join(QLatin1Char(','));
    }
    const auto settings = Settings();
    QSettings &s = *settings;
    s.beginGroup(QString::fromUtf8(name));
    s.setValue(QStringLiteral("size"), w->size());
    s.setValue(QStringLiteral("position"), w->pos());
    s.setValue(QStringLiteral("columns"), widths);
    s.endGroup();
    s.sync();
}
