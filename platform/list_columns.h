// Column widths of a report-view list that follow the list's width. At the
// width the list has when this is set up, the columns keep their widths,
// except that every column gets room for its title beside the sort arrow
// (taken from the fitted column). Width the list gains goes to the fitted
// column until its longest text shows whole, then is shared evenly by all
// columns, so short texts do not stand far from their neighbours; width it
// loses comes out of the fitted column. A column the user sizes by hand
// keeps that change, and a fitted column sized by hand is fitted no more.
#pragma once

#include "platform/window_system.h"

void FitListColumns(HWND list, int fitted);

// How much wider and taller the list would have to be for the fitted column
// to show its longest text and for rows rows to show whole (zero in a
// direction where it is large enough already).
struct ListRoom {
    int wider, taller;
};
ListRoom ListRoomWanted(HWND list, int rows);
