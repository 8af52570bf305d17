// The module: start-up of the window system, and the resources the program
// installed (string table, icons, cursors, templates).
#include "platform/gbk.h"
#include "platform/internal.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <map>

struct ModuleObject {
};

QPointer<QWidget> CursorTarget;

namespace {

ModuleObject TheModule;
ResourceTables Installed;

template <typename T>
const T *FindById(std::span<const T> table, int id)
{
    for (const T &entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

void InstallResources(const ResourceTables &tables)
{
    Installed = tables;
}

const DialogTemplate *FindDialogTemplate(int id)
{
    return FindById(Installed.dialogs, id);
}

const MenuTemplate *FindMenuTemplate(int id)
{
    return FindById(Installed.menus, id);
}

// The Chinese translation of the standard buttons and menus, and the dialog
// font for everything that is not a dialog of ours.
void InitCommonControls()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QApplication::setQuitOnLastWindowClosed(false);
    static QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    QApplication::setFont(DialogFont(nullptr, 9));
}

HINSTANCE GetModuleHandle(const char *)
{
    return &TheModule;
}

int LoadString(HINSTANCE, int id, char *buffer, int size)
{
    const StringEntry *entry = FindById(Installed.strings, id);
    const char *text = entry ? entry->text : nullptr;
    if (!text) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return CopyTextOut(text, buffer, size);
}

HICON LoadIcon(HINSTANCE, int id)
{
    static std::map<int, IconObject> icons;
    if (auto it = icons.find(id); it != icons.end())
        return &it->second;
    const ImageResource *r = FindById(Installed.icons, id);
    if (!r)
        return nullptr;
    QPixmap pixmap(QString::fromLatin1(r->path));
    if (pixmap.isNull())
        return nullptr;
    IconObject &icon = icons[id];
    icon.pixmap = pixmap;
    icon.icon = QIcon(pixmap);
    return &icon;
}

HCURSOR LoadCursor(HINSTANCE instance, int id)
{
    static std::map<std::pair<bool, int>, CursorObject> cursors;
    const auto key = std::make_pair(instance != nullptr, id);
    if (auto it = cursors.find(key); it != cursors.end())
        return &it->second;
    QCursor cursor;
    if (!instance) {
        if (id == IDC_ARROW)
            cursor = QCursor(Qt::ArrowCursor);
        else if (id == IDC_HAND)
            cursor = QCursor(Qt::PointingHandCursor);
        else
            return nullptr;
    } else {
        const ImageResource *r = FindById(Installed.cursors, id);
        if (!r)
            return nullptr;
        QPixmap pixmap(QString::fromLatin1(r->path));
        if (pixmap.isNull())
            return nullptr;
        cursor = QCursor(pixmap, r->hotX, r->hotY);
    }
    CursorObject &c = cursors[key];
    c.cursor = cursor;
    return &c;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    static HCURSOR current = nullptr;
    HCURSOR previous = current;
    current = cursor;
    if (CursorTarget) {
        if (cursor)
            CursorTarget->setCursor(cursor->cursor);
        else
            CursorTarget->setCursor(Qt::BlankCursor);
    }
    return previous;
}
