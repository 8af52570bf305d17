// Menu keys as the shortcuts of the items' actions.
#include "platform/menu_keys.h"

#include "platform/qt_bridge.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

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

} // namespace

void SetMenuItemKey(HWND dialog, UINT command, const char *key, MenuKeyUse use)
{
    QMenuBar *bar = MenuBarOf(dialog);
    if (!bar || !key)
        return;
    QAction *action = FindAction(bar->actions(), int(command));
    if (!action)
        return;
    action->setShortcut(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
    // An action of a menu with a widget shortcut is reached only while its
    // own menu is open: the key is shown and, there, chooses as a click would.
    action->setShortcutContext(use == MenuKeyUse::Chooses ? Qt::WindowShortcut : Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
}
