// The notes of the location fields.
#include "ui/location_notes.h"

#include "angles/dish_angles.h"
#include "core/field_limits.h"
#include "datafile/datafile.h"
#include "numeric/numeric_text.h"
#include "platform/completion_popup.h"
#include "platform/control_note.h"
#include "resources/resource_ids.h"
#include "ui/main_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

const char *const CityMissingNote = "未找到该地名";
const char *const CityAmbiguousNote = "有多处同名，请在列表中选择";
const char *const ResultsOutdatedNote = "按“计算”更新结果";

namespace {

bool cityLooked = false;
CityFound cityFound = CityFound::Missing;

bool siteShown = false;
bool notesHeld = false;
std::string shownCity;
long double shownLongitude = 0, shownLatitude = 0;

// A field's text parsed as the check of the coordinates parses it.
bool FieldValue(int id, long double &value)
{
    char text[LongTextSize];
    GetDlgItemText(MainWindow, id, text, sizeof text);
    return text[0] != '\0' && TextToReal(text, value);
}

std::string FieldText(int id, std::size_t size)
{
    char text[LongTextSize];
    GetDlgItemText(MainWindow, id, text, int(std::min(size, sizeof text)));
    return text;
}

// The frame of the location fields: the notes end at its left edge, so the
// field labels stay readable.
HWND FieldsFrame()
{
    struct Search {
        HWND found = nullptr;
    } search;
    EnumChildWindows(
        MainWindow,
        [](HWND child, LPARAM p) -> BOOL {
            char text[64];
            GetWindowText(child, text, sizeof text);
            if (std::strcmp(text, "计算新的接收地点") != 0)
                return TRUE;
            reinterpret_cast<Search *>(p)->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

const char *CoordinateProblem(const char *text, const char *what, int bound)
{
    static std::string problem;
    char copy[LongTextSize] = {};
    std::strncpy(copy, text ? text : "", sizeof copy - 1);
    long double value = 0;
    if (copy[0] == '\0')
        problem = std::string("请输入") + what;
    else if (!TextToReal(copy, value))
        problem = std::string(what) + "不是数字";
    else if (const long double r = std::nearbyint(value); !(r >= -bound && r <= bound))
        problem = std::string(what) + "应在 -" + std::to_string(bound) + " 到 " + std::to_string(bound) + " 之间";
    else
        problem.clear();
    return problem.c_str();
}

void NoteCityLookup(bool looked, CityFound found)
{
    cityLooked = looked;
    cityFound = found;
}

void NoteSiteShown()
{
    siteShown = true;
    shownCity = Location.city;
    shownLongitude = SiteLongitude;
    shownLatitude = SiteLatitude;
}

bool LocationIsCity()
{
    return MainWindow && cityLooked && (cityFound == CityFound::Exact || cityFound == CityFound::Resolved) &&
           !FieldText(IDC_CITY, CellTextSize).empty();
}

void HoldLocationNotes(bool hold) { notesHeld = hold; }

void UpdateLocationNotes()
{
    if (!MainWindow || notesHeld)
        return;
    HWND frame = FieldsFrame();
    const bool cityGiven = cityLooked && !FieldText(IDC_CITY, CellTextSize).empty();

    // While the suggestion list is open the user is still choosing.
    const bool choosing = !ShownCompletion(GetDlgItem(MainWindow, IDC_CITY)).empty();
    const char *cityNote = "";
    if (choosing)
        cityNote = "";
    else if (cityGiven && cityFound == CityFound::Missing)
        cityNote = CityMissingNote;
    else if (cityGiven && cityFound == CityFound::Ambiguous)
        cityNote = CityAmbiguousNote;
    SetControlNote(GetDlgItem(MainWindow, IDC_CITY), cityNote, NotePlace::LeftOf, frame);

    // The coordinates say why only where they are the user's to fix, or
    // came from a city that was found.
    const bool coordinatesMatter = !cityGiven || cityFound == CityFound::Exact || cityFound == CityFound::Resolved;
    struct Field {
        int id;
        const char *what;
        int bound;
    } fields[] = {{IDC_LONGITUDE, "经度", 180}, {IDC_LATITUDE, "纬度", 90}};
    bool valid = true;
    for (const Field &f : fields) {
        const std::string text = FieldText(f.id, LongTextSize);
        const char *problem = CoordinateProblem(text.c_str(), f.what, f.bound);
        valid = valid && !*problem;
        SetControlNote(GetDlgItem(MainWindow, f.id), coordinatesMatter ? problem : "", NotePlace::LeftOf, frame);
    }

    // The results are behind the fields when a calculation now would use
    // another city or other coordinates.
    bool outdated = false;
    if (siteShown && valid) {
        long double longitude = 0, latitude = 0;
        FieldValue(IDC_LONGITUDE, longitude);
        FieldValue(IDC_LATITUDE, latitude);
        outdated = FieldText(IDC_CITY, CityFieldReadSize) != shownCity || longitude != shownLongitude ||
                   latitude != shownLatitude;
    }
    SetControlNote(GetDlgItem(MainWindow, IDOK), outdated ? ResultsOutdatedNote : "", NotePlace::Below, frame);
}
