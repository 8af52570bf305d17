// The horizon profile of the site the table shows: kept per site in the
// user's settings, marked in the table (a tinted row, a tip naming the
// obstacle) and counted in a note under the site summary.
#pragma once

#include "app/horizon_profile.h"

// Takes the site of the calculation just made (the city when the city field
// found one, the coordinates otherwise) and reads its profile. The note
// follows at the next UpdateHorizonNote, which the calculation runs once
// its rows are done (through RefreshPointingView).
void NoteHorizonSite();
// The profile of that site.
const HorizonProfile &SiteHorizon();
// Replaces it and keeps it in the settings; the table and the note follow.
void SetSiteHorizon(const HorizonProfile &profile);
// The obstacle that hides the satellite of a row, -1 for none, and the
// row's tip that names it (GBK), null for none.
int RowHidingObstacle(int row);
const char *HiddenRowTip(int row);
// The note under the site summary: how many satellites of the table are in
// sight and how many the profile hides; none while the site has no profile.
void UpdateHorizonNote();
// Lets the table tint the rows of hidden satellites; run at start-up.
void InitHorizon();
