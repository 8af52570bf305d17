// Helpers for the window tests: a temporary working directory with a small
// data file, the main window started modeless, reading fields and cells, and
// typing into the real widgets.
#pragma once

#include <gtest/gtest.h>

#include "platform/window_system.h"

#include <QString>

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
QWidget *Control(int id);

// Types text (GBK) into the focused widget as key presses.
void TypeText(QWidget *widget, const std::string &gbk);
void PressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Runs pending events, including posted menu commands.
void Settle();
// Runs action once a modal box or popup is up (polling from the event loop).
void WhenModalAppears(std::function<void(QWidget *)> action);

QString Screen(const std::string &gbk);
