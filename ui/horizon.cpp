// The site's horizon profile in the main window: which one applies, the
// tinted rows of the satellites it hides and the note that counts them.
#include "ui/horizon.h"

#include "angles/compass.h"
#include "angles/dish_angles.h"
#include "core/field_limits.h"
#include "datafile/datafile.h"
#include "numeric/numeric_text.h"
#include "platform/control_note.h"
#include "platform/list_interaction.h"
#include "platform/pointing_view.h"
#include "resources/resource_ids.h"
#include "ui/location_notes.h"
#include "ui/main_dialog.h"

#include <cstdio>
#include <string>

namespace {

// The site whose horizon profile the window holds, and that profile.
struct HorizonSite {
    std::string name; // the settings name of the site
    long double longitude = 0, latitude = 0;
    HorizonProfile profile;
} Site;

DishPointing RowPointing(int row)
{
    char longitude[CellTextSize];
    GetCellText(row, 1, longitude, sizeof longitude);
    long double value = 0;
    if (!TextToReal(longitude, value))
        value = 0; // as the calculation counts it
    return PointDish(value, Site.longitude, Site.latitude);
}

} // namespace

void NoteHorizonSite()
{
    Site.longitude = SiteLongitude;
    Site.latitude = SiteLatitude;
    Site.name =
        HorizonSiteKey(LocationIsCity() ? std::string(Location.city) : std::string(), SiteLongitude, SiteLatitude);
    const HorizonParse stored = ParseHorizonProfile(PointingHorizonText(Site.name));
    // A setting that does not read as a profile (edited by hand) counts as
    // none, and stays as it is until the user draws a new one.
    Site.profile = stored.ok ? stored.profile : HorizonProfile{};
}

const HorizonProfile &SiteHorizon() { return Site.profile; }

void SetSiteHorizon(const HorizonProfile &profile)
{
    Site.profile = profile;
    SetPointingHorizonText(Site.name, HorizonProfileText(profile));
    InitHorizon(); // the table redraws its rows with the new marks
    UpdateHorizonNote();
}

int RowHidingObstacle(int row)
{
    if (Site.profile.empty())
        return -1;
    const DishPointing p = RowPointing(row);
    return HidingObstacle(Site.profile, p.trueBearing, double(p.elevation));
}

void UpdateHorizonNote()
{
    if (!MainWindow)
        return;
    HWND summary = GetDlgItem(MainWindow, IDC_SUMMARY);
    if (Site.profile.empty()) {
        SetControlNote(summary, "", NotePlace::Below);
        return;
    }
    const int rows = int(SendMessage(TableWindow, LVM_GETITEMCOUNT, 0, 0));
    int inSight = 0, hidden = 0;
    for (int row = 0; row < rows; ++row) {
        const DishPointing p = RowPointing(row);
        if (HidingObstacle(Site.profile, p.trueBearing, double(p.elevation)) >= 0)
            ++hidden;
        else if (p.elevation >= 0)
            ++inSight;
    }
    char note[96];
    std::snprintf(note, sizeof note, "可见 %d 颗\n被遮挡 %d 颗", inSight, hidden);
    SetControlNote(summary, note, NotePlace::Below);
}

const char *HiddenRowTip(int row)
{
    static std::string tip;
    const int obstacle = RowHidingObstacle(row);
    if (obstacle < 0)
        return nullptr;
    tip = "该卫星被" + ObstacleWords(Site.profile[std::size_t(obstacle)]) + "挡住";
    return tip.c_str();
}

void InitHorizon() { SetListTintedRows(TableWindow, HiddenRowTip); }
