// Menu keys as the shortcuts of the items' actions, for the menus to show.
// A key that chooses is watched for by a filter on the whole program rather
// than left to the shortcut machinery, whose idea of the active window does
// not always follow the dialogs: the filter chooses the item exactly while
// the dialog is the window the key goes to and the item is enabled.
#include "platform/menu_keys.h"

#include "platform/qt_bridge.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <vector>

namespace {

QAction *FindAction(const QList<QAction *> &actions, int command)
{
    for (QAction *a : actions) {
        if (a->menu()) {
            if (QAction *found = FindAction(a->menu()->actions(), command))
                return found;
        } else if (!a->isSeparator() && a->data().toInt() == command) {
            return a;
        }
    }
    return nullptr;
}

class ChoosingKeys : public QObject {
public:
    struct Key {
        QPointer<QWidget> window;
        QPointer<QAction> action;
        QKeySequence sequence;
    };
    std::vector<Key> keys;

    static ChoosingKeys &Instance()
    {
        static ChoosingKeys *keys = [] {
            auto *k = new ChoosingKeys;
            QCoreApplication::instance()->installEventFilter(k);
            return k;
        }();
        return *keys;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !object->isWidgetType())
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(k->keyCombination());
        QWidget *window = static_cast<QWidget *>(object)->window();
        for (const Key &key : keys) {
            if (!key.window || !key.action || key.window != window || pressed != key.sequence)
                continue;
            // A box open over the window has the keyboard, not the window.
            if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window)
                return false;
            if (key.action->isEnabled())
                key.action->trigger();
            return true;
        }
        return false;
    }
};

} // namespace

void SetMenuItemKey(HWND dialog, UINT command, const char *key, MenuKeyUse use)
{
    QMenuBar *bar = MenuBarOf(dialog);
    if (!bar || !key)
        return;
    QAction *action = FindAction(bar->actions(), int(command));
    if (!action)
        return;
    const QKeySequence sequence(QString::fromLatin1(key), QKeySequence::PortableText);
    action->setShortcut(sequence);
    // With a widget shortcut the action's own key works only while its menu
    // is open, where it chooses as a click would; elsewhere the menu just
    // shows it.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    if (use == MenuKeyUse::Chooses)
        ChoosingKeys::Instance().keys.push_back({bar->window(), action, sequence});
}
