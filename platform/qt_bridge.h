// The Qt objects behind the handles, for the entry point and for tests that
// drive the real widgets.
#pragma once

#include "platform/menu.h"
#include "platform/window_system.h"

class QWidget;
class QMenu;
class QMenuBar;

QWidget *WidgetOf(HWND window);
HWND WindowOf(const QWidget *widget); // nullptr when the widget is not one of ours
QMenu *PopupOf(HMENU menu);
QMenuBar *MenuBarOf(HWND dialog);
