// Sorting the satellite table by a column header click.
#pragma once

#include "platform/window_system.h"

#include <cstdint>

// One bit per column: set while the column's last sort was ascending. Each
// click on a column flips its bit first, so the first click sorts ascending.
extern std::uint32_t SortDirections;

// Sorts every row of the table by column (0 to 4).
void SortByColumn(int column);
// Takes the sort arrow off its column once the rows no longer stand in that
// column's order; run after each calculation.
void CheckSortArrow();
// The list control's comparison while SortByColumn sorts: first and second
// are the row tags (the rows' positions when the sort began), column the sort
// parameter. Outside a sort it finds no rows and returns 0.
int CompareRows(LPARAM first, LPARAM second, LPARAM column);
