// Sorting the satellite table by a column header click.
#pragma once

#include "platform/window_system.h"

void SortByColumn(int column);
int CompareRows(LPARAM first, LPARAM second, LPARAM column);
