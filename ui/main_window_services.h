// The main window's services beyond its template: it can be resized
// and comes back as the user left it, the city field suggests places, the
// table takes the usual keys, dims the satellites below the horizon and
// explains cut texts, column titles and 计算 in tips.
#pragma once

#include "platform/window_system.h"

// The name under which the main window's size, place and column widths are
// kept in the user's settings.
extern const char *const MainWindowSettingsName;
// The tip of a row whose satellite is below the horizon.
extern const char *const BelowHorizonTip;

// Sets it all up; run at the end of the window's start-up.
void SetUpMainWindowServices();
// Handles the table's notifications of keys and double-clicks; false for
// any other notification.
bool HandleTableKeysAndClicks(const struct NotifyHeader *header);
// Opens the table's right-click menu at the first selected row (at the top
// of the table when none is), as the menu key and Shift+F10 ask.
void ShowTableMenuAtSelection();
// Keeps the window's size, place and column widths for the next start.
void SaveMainWindowLayout();

// Whether the satellite of a row is below the horizon (negative elevation).
bool RowBelowHorizon(int row);
