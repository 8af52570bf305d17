// Helpers for tests that drive the real widgets: typing, keys, running
// pending events, answering modal boxes.
#pragma once

#include "platform/window_system.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

// Types text (GBK) into the focused widget as key presses.
void TypeText(QWidget *widget, const std::string &gbk);
void PressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Runs pending events, including posted menu commands.
void Settle();
// Runs action once a modal box or popup is up (polling from the event loop).
// A modal window of ours that is `ignored` (the program's main window) does
// not count.
void WhenModalAppearsOver(HWND ignored, std::function<void(QWidget *)> action);

QString Screen(const std::string &gbk);
