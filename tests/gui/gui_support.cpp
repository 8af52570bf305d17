// The window tests' helpers: temporary directories and files, the main
// window started without a loop, and reading its fields, cells and menu.
#include "tests/gui/gui_support.h"

#include "angles/dish_angles.h"
#include "core/field_limits.h"
#include "platform/qt_bridge.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>

TemporaryDirectory::TemporaryDirectory()
{
    char pattern[] = "/tmp/quorvel-gui-XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TemporaryDirectory::~TemporaryDirectory()
{
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string &name, const std::string &bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool FileExists(const std::string &name) { return std::filesystem::exists(name); }

std::string SmallDataFile(const std::string &city, const std::string &x, const std::string &y)
{
    return "[Location]\r\nCity=" + city + "\r\nX=" + x + "\r\nY=" + y +
           "\r\n\r\n[Satellite]\r\n1=105.5,亚太6号\r\n2=100.5,亚洲2号\r\n3=134,亚太9号\r\n\r\n"
           "[City]\r\n北京=116.4,39.9\r\n上海=121.4, 31.2\r\n";
}

HWND StartMainWindow()
{
    // The site starts at zero before the data file is read.
    SiteLongitude = 0;
    SiteLatitude = 0;
    AppInstance = GetModuleHandle(nullptr);
    HWND window = CreateDialogParam(AppInstance, IDD_MAIN, nullptr, MainDialogProc, 0);
    Settle();
    return window;
}

void FinishMainWindow(HWND window)
{
    if (!DialogHasEnded(window))
        EndDialog(window, 0);
    DestroyWindow(window);
    if (window == MainWindow)
        MainWindow = nullptr;
    Settle();
}

std::string FieldText(int id)
{
    char text[WorkTextSize];
    GetDlgItemText(MainWindow, id, text, sizeof text);
    return text;
}

std::string CellText(int row, int column)
{
    char text[CellTextSize];
    GetCellText(row, column, text, sizeof text);
    return text;
}

bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(MainWindow, id)); }

bool MenuItemEnabled(int command) { return GetMenuState(MainMenu, UINT(command), MF_BYCOMMAND) == int(MF_ENABLED); }

QAction *MenuAction(int command)
{
    for (QAction *bar : MenuBarOf(MainWindow)->actions())
        for (QAction *a : bar->menu()->actions())
            if (!a->isSeparator() && a->data().toInt() == command)
                return a;
    return nullptr;
}

QWidget *Control(int id) { return WidgetOf(GetDlgItem(MainWindow, id)); }

void WhenModalAppears(std::function<void(QWidget *)> action) { WhenModalAppearsOver(MainWindow, std::move(action)); }

void WatchNextPopup(PopupSeen &seen)
{
    seen = PopupSeen{};
    WhenModalAppears([&seen](QWidget *popup) {
        seen.shown = popup;
        seen.at = popup->pos();
        seen.modifyEnabled = MenuItemEnabled(IDM_MODIFY_SATELLITE);
        popup->hide();
    });
}
