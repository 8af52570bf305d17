// The main window: shared handles, the table's row operations, the shared
// scratch text and the operations of the location fields and the results.
#pragma once

#include "core/field_limits.h"
#include "datafile/datafile.h"
#include "platform/list_control.h"
#include "platform/menu.h"
#include "platform/window_system.h"

// Set once at start-up, valid until exit.
extern HINSTANCE AppInstance; // where every dialog, menu, icon and string comes from
extern HWND MainWindow;       // the main dialog
extern HWND TableWindow;      // its list control 2500, the satellite table
extern HMENU MainMenu;        // its menu bar
extern HMENU SatelliteMenu;   // the menu bar's second popup, also the table's right-click menu
extern HWND TipWindow;        // the tooltip control of the main window

// Scratch text shared by the window's operations. A field change can run
// ValidateLocation in the middle of other work, so nothing may be kept here
// across a field change or a call into another operation.
extern char WorkText[WorkTextSize];

INT_PTR MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void InitMainDialog();
void CenterWindow(HWND window);

// The satellite table. Columns: 0 name, 1 longitude, 2 elevation, 3 azimuth,
// 4 polarization.
void InsertColumn(int column, int width, const char *title, int alignment);
// Column -1 inserts a new row at position row with text in column 0; any
// other column sets that cell of an existing row. Only the text changes.
void SetCellText(int row, int column, const char *text);
// Sets the texts of count neighbouring cells of an existing row, from
// column firstColumn on, in one go.
void SetCellTexts(int row, int firstColumn, const char *const *texts, int count);
// Zero-fills all size bytes of buffer, then reads at most size - 1 bytes of
// the cell's text.
void GetCellText(int row, int column, char *buffer, int size);

// Registers the tooltips of the main window's controls from the string table.
void AddControlTip();
// Enables or grays the commands that depend on the table's rows.
void UpdateMenuStates();
// Opens the satellite menu at the mouse pointer.
void ShowTableMenu();
// Saves the table and the site, then ends the main window.
void ExitMainWindow();

// The data file's site texts as the window holds them: loaded at start, the
// coordinates of a city found, the site of the last calculation, saved on
// closing.
extern LocationTexts Location;

// The site as the coordinate fields last read it (ValidateLocation), in
// degrees, east and north positive. After a refresh with rows a latitude of
// zero reads as NearZeroLatitude, the latitude the table was computed for.
extern long double SiteLongitude, SiteLatitude;

// The site the table's results were last calculated for.
struct SiteCoordinates {
    long double longitude = 0, latitude = 0;
};
extern SiteCoordinates ResultsSite;

// The location fields and the calculation.
void ValidateLocation();
void LookUpCity();
void RefreshResults();
// Builds the three-line site summary in WorkText and returns WorkText.
const char *LocationSummary();
