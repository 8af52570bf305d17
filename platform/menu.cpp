// Menu bars and popups over QMenuBar and QMenu.
#include "platform/gbk.h"
#include "platform/internal.h"
#include "platform/qt_bridge.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

struct MenuObject {
    MenuObject *root = nullptr;
    DialogObject *dialog = nullptr; // the window the menu bar belongs to
    QMenuBar *bar = nullptr;
    QMenu *popup = nullptr;
    std::vector<QAction *> items;     // by position, separators included
    std::vector<MenuObject *> popups; // by position; nullptr for plain items

    // While TrackPopupMenu runs: who gets the choice, and whether it is
    // returned instead of sent.
    HWND trackOwner = nullptr;
    bool returnCommand = false;
    int chosen = 0;

    ~MenuObject()
    {
        for (MenuObject *m : popups)
            delete m;
    }

    HWND Owner() const { return root->trackOwner ? root->trackOwner : root->dialog; }

    void Chosen(int command)
    {
        if (root->returnCommand) {
            root->chosen = command;
            return;
        }
        HWND owner = Owner();
        QMetaObject::invokeMethod(
            qApp,
            [owner, command] {
                if (IsLiveWindow(owner))
                    SendMessage(owner, WM_COMMAND, MAKEWPARAM(unsigned(command), 0), 0);
            },
            Qt::QueuedConnection);
    }

    std::vector<QAction *> ByCommand(int command) const
    {
        std::vector<QAction *> found;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (popups[i])
                for (QAction *a : popups[i]->ByCommand(command))
                    found.push_back(a);
            else if (items[i] && !items[i]->isSeparator() && items[i]->data().toInt() == command)
                found.push_back(items[i]);
        }
        return found;
    }

    QAction *ByPosition(int position) const
    {
        return position >= 0 && std::size_t(position) < items.size() ? items[std::size_t(position)] : nullptr;
    }
};

namespace {

void FillPopup(MenuObject *menu, const MenuItemTemplate *items, int count);

// A popup at position in its parent menu; it announces itself to the
// owner each time before it opens.
MenuObject *MakePopup(MenuObject *root, const MenuItemTemplate &t, int position, QWidget *parent)
{
    auto *sub = new MenuObject;
    sub->root = root;
    sub->popup = new QMenu(GbkToUnicode(t.text ? t.text : ""), parent);
    FillPopup(sub, t.popup, t.popupCount);
    QObject::connect(sub->popup, &QMenu::aboutToShow, [sub, position] {
        SendMessage(sub->Owner(), WM_INITMENUPOPUP, WPARAM(sub), MAKELPARAM(unsigned(position), 0));
    });
    return sub;
}

void FillPopup(MenuObject *menu, const MenuItemTemplate *items, int count)
{
    for (int i = 0; i < count; ++i) {
        const MenuItemTemplate &t = items[i];
        if (!t.text) {
            menu->items.push_back(menu->popup->addSeparator());
            menu->popups.push_back(nullptr);
        } else if (t.popup) {
            MenuObject *sub = MakePopup(menu->root, t, i, menu->popup);
            menu->items.push_back(menu->popup->addMenu(sub->popup));
            menu->popups.push_back(sub);
        } else {
            // A tab parts the item's text from the key that also chooses it
            // ("...\tCtrl+P"), which the menu shows at the right.
            const QString text = GbkToUnicode(t.text);
            const qsizetype tab = text.indexOf(QChar('\t'));
            QAction *a = menu->popup->addAction(tab < 0 ? text : text.left(tab));
            if (tab >= 0)
                a->setShortcut(QKeySequence::fromString(text.mid(tab + 1), QKeySequence::PortableText));
            a->setData(t.command);
            const int command = t.command;
            QObject::connect(a, &QAction::triggered, [menu, command] { menu->Chosen(command); });
            menu->items.push_back(a);
            menu->popups.push_back(nullptr);
        }
    }
}

} // namespace

MenuObject *CreateMenuBar(DialogObject *dialog, const MenuTemplate &t)
{
    auto *root = new MenuObject;
    root->root = root;
    root->dialog = dialog;
    root->bar = new QMenuBar(dialog->window);
    root->bar->setNativeMenuBar(false);
    dialog->menuBar = root->bar;
    for (int i = 0; i < t.count; ++i) {
        MenuObject *sub = MakePopup(root, t.items[i], i, root->bar);
        root->items.push_back(root->bar->addMenu(sub->popup));
        root->popups.push_back(sub);
    }
    return root;
}

void DestroyMenu(MenuObject *menu)
{
    delete menu; // the Qt menus go with the dialog's widgets
}

QMenu *PopupOf(HMENU menu) { return menu ? menu->popup : nullptr; }

HMENU GetMenu(HWND window)
{
    DialogObject *d = LiveDialog(window);
    return d ? d->menu : nullptr;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    if (!menu || position < 0 || std::size_t(position) >= menu->popups.size())
        return nullptr;
    return menu->popups[std::size_t(position)];
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    if (!menu)
        return -1;
    std::vector<QAction *> actions;
    if (flags & MF_BYPOSITION) {
        if (QAction *a = menu->ByPosition(int(item)))
            actions.push_back(a);
    } else {
        actions = menu->ByCommand(int(item));
    }
    if (actions.empty())
        return -1;
    const int previous = actions.front()->isEnabled() ? int(MF_ENABLED) : int(MF_GRAYED);
    for (QAction *a : actions)
        a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

int GetMenuState(HMENU menu, UINT item, UINT flags)
{
    if (!menu)
        return -1;
    QAction *a = nullptr;
    if (flags & MF_BYPOSITION) {
        a = menu->ByPosition(int(item));
    } else {
        const std::vector<QAction *> found = menu->ByCommand(int(item));
        a = found.empty() ? nullptr : found.front();
    }
    if (!a)
        return -1;
    return a->isEnabled() ? int(MF_ENABLED) : int(MF_GRAYED);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT *)
{
    if (!menu || !menu->popup)
        return FALSE;
    MenuObject *root = menu->root;
    const HWND savedOwner = root->trackOwner;
    const bool savedReturn = root->returnCommand;
    root->trackOwner = IsLiveWindow(owner) ? owner : nullptr;
    root->returnCommand = (flags & TPM_RETURNCMD) != 0;
    root->chosen = 0;
    QAction *picked = menu->popup->exec(QPoint(x, y));
    const int chosen = root->chosen;
    root->trackOwner = savedOwner;
    root->returnCommand = savedReturn;
    if (flags & TPM_RETURNCMD)
        return chosen;
    return picked ? TRUE : FALSE;
}
