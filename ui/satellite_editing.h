// Adding, modifying and deleting satellites.
#pragma once

#include "platform/window_system.h"

// Dialog procedure of the satellite box; the opening parameter 1 modifies the
// first selected row, any other value adds a row.
INT_PTR SatelliteDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void CheckSatelliteFields();
void DeleteSelectedSatellites();
