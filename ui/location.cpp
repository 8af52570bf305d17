// The location fields (city, longitude, latitude) and the calculation of
// every row.
#include "angles/dish_angles.h"
#include "core/field_limits.h"
#include "datafile/datafile.h"
#include "numeric/numeric_text.h"
#include "numeric/x87.h"
#include "resources/resource_ids.h"
#include "ui/city_field.h"
#include "ui/location_notes.h"
#include "ui/main_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Whether value rounds (to nearest, ties to even) to a whole number from
// -bound to bound. A value beyond the 32-bit integer range, an infinity or a
// NaN is out of range.
bool RoundsWithin(long double value, int bound)
{
    const long double rounded = std::nearbyint(value);
    return rounded >= -bound && rounded <= bound;
}

// Formats value with two decimals into a site text.
void FormatSiteValue(long double value, char *text)
{
    char formatted[40] = {};
    RealToText(value, formatted, 0, 2);
    const std::size_t n = std::min(std::strlen(formatted), SiteTextBytes);
    std::memcpy(text, formatted, n);
    text[n] = '\0';
}

void Append(const char *text)
{
    const std::size_t used = std::strlen(WorkText);
    std::strncat(WorkText, text, sizeof WorkText - 1 - used);
}

void AppendCoordinate(long double value, const char *negative, const char *positive)
{
    if (value < 0)
        Append(negative);
    else if (value > 0)
        Append(positive);
    char number[40] = {};
    RealToText(std::fabs(value), number, 0, 2);
    Append(number);
    Append("度");
}

} // namespace

void ValidateLocation()
{
    bool valid = false;
    GetDlgItemText(MainWindow, IDC_LONGITUDE, WorkText, LongTextSize);
    if (WorkText[0] != '\0' && TextToReal(WorkText, SiteLongitude)) {
        GetDlgItemText(MainWindow, IDC_LATITUDE, WorkText, LongTextSize);
        if (WorkText[0] != '\0' && TextToReal(WorkText, SiteLatitude))
            valid = RoundsWithin(SiteLatitude, 90) && RoundsWithin(SiteLongitude, 180);
    }
    EnableWindow(GetDlgItem(MainWindow, IDOK), valid ? TRUE : FALSE);
    EnableMenuItem(MainMenu, IDM_RECALCULATE, MF_BYCOMMAND | (valid ? MF_ENABLED : MF_GRAYED));
    UpdateLocationNotes();
}

void LookUpCity()
{
    GetDlgItemText(MainWindow, IDC_CITY, WorkText, CellTextSize);
    HWND longitude = GetDlgItem(MainWindow, IDC_LONGITUDE);
    HWND latitude = GetDlgItem(MainWindow, IDC_LATITUDE);
    if (WorkText[0] == '\0') {
        // Coordinate fields that are already open hold what the user may
        // have typed: a focus change must not throw that away. Only fields
        // opened now get the last known coordinates.
        const bool open = IsWindowEnabled(longitude) && IsWindowEnabled(latitude);
        EnableWindow(longitude, TRUE);
        EnableWindow(latitude, TRUE);
        if (!open) {
            SetDlgItemText(MainWindow, IDC_LONGITUDE, LongitudeText);
            SetDlgItemText(MainWindow, IDC_LATITUDE, LatitudeText);
        }
        NoteCityLookup(false, CityFound::Missing);
        UpdateLocationNotes();
        return;
    }
    EnableWindow(longitude, FALSE);
    EnableWindow(latitude, FALSE);
    // The lookup is complete before any field changes: each setting below
    // runs ValidateLocation, which reuses WorkText. A name that is no key of
    // its own but stands for exactly one place finds that place.
    const CityFound found = FindCity(WorkText);
    NoteCityLookup(true, found);
    if (found != CityFound::Exact && found != CityFound::Resolved) {
        SetDlgItemText(MainWindow, IDC_LONGITUDE, "?");
        SetDlgItemText(MainWindow, IDC_LATITUDE, "?");
    } else {
        SetDlgItemText(MainWindow, IDC_LONGITUDE, LongitudeText);
        SetDlgItemText(MainWindow, IDC_LATITUDE, LatitudeText);
    }
    UpdateLocationNotes();
}

const char *LocationSummary()
{
    WorkText[0] = '\0';
    Append(CityText[0] != '\0' ? CityText : "地名不详");
    Append("\r\n");
    Append("经度：");
    AppendCoordinate(SiteLongitude, "西经", "东经");
    Append("\r\n");
    Append("纬度：");
    AppendCoordinate(SiteLatitude, "南纬", "北纬");
    return WorkText;
}

void RefreshResults()
{
    X87Reset();   // round to nearest, 64-bit significand, exceptions masked
    // Its verdict does not stop the calculation: the site is whatever the
    // fields left in SiteLongitude and SiteLatitude.
    ValidateLocation();
    FormatSiteValue(SiteLongitude, LongitudeText);
    FormatSiteValue(SiteLatitude, LatitudeText);
    GetDlgItemText(MainWindow, IDC_CITY, CityText, CityFieldReadSize);
    SendDlgItemMessage(MainWindow, IDC_SUMMARY, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(LocationSummary()));
    NoteSiteShown();

    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        char longitude[CellTextSize];
        GetCellText(i, 1, longitude, sizeof longitude);
        long double value = 0;
        TextToReal(longitude, value);   // a text that is not a number counts as 0
        ComputeDishAngles(value);
        SetCellText(i, 2, DishAngleTexts.elevation);
        SetCellText(i, 3, DishAngleTexts.azimuth);
        SetCellText(i, 4, DishAngleTexts.polarization);
    }
    UpdateLocationNotes();
}
