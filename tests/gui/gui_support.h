// Helpers for the window tests: a temporary working directory with a small
// data file, the main window started modeless, reading fields and cells, and
// typing into the real widgets.
#pragma once

#include <gtest/gtest.h>

#include "platform/window_system.h"
#include "tests/platform/widget_support.h"

#include <QPoint>

class QAction;

#include <functional>
#include <string>

class QWidget;

// A fresh temporary directory that is the current directory while it lives.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    const std::string &path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

void WriteFile(const std::string &name, const std::string &bytes);
std::string ReadFile(const std::string &name);
bool FileExists(const std::string &name);

// A data file with a site, three satellites and two cities (北京, 上海).
std::string SmallDataFile(const std::string &city, const std::string &x, const std::string &y);

// Starts the main window as the program does, but without a loop of its own.
HWND StartMainWindow();
// Ends it (if it has not ended) and frees it.
void FinishMainWindow(HWND window);

std::string FieldText(int id);
std::string CellText(int row, int column);
bool Enabled(int id);
bool MenuItemEnabled(int command);
// The menu bar's action for a command, or null.
QAction *MenuAction(int command);
QWidget *Control(int id);

// Runs action once a modal box or popup other than the main window is up.
void WhenModalAppears(std::function<void(QWidget *)> action);

// The next popup menu, as it was when it came up: where, and whether the
// modify command was enabled then. Hidden again at once; shown stays null
// until a popup has come.
struct PopupSeen {
    QWidget *shown = nullptr;
    QPoint at;
    bool modifyEnabled = false;
};
void WatchNextPopup(PopupSeen &seen);
