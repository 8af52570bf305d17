// The pointing view of the selected satellite: what the window shows,
// worked out from the site, the table's rows, the date and the dish's
// offset angle, and the commands that open it and keep it up to date.
#pragma once

#include "app/horizon_profile.h"
#include "platform/pointing_view.h"

#include <string>
#include <vector>

struct PointingViewInput {
    long double siteLongitude = 0, siteLatitude = 0;
    double decimalYear = 2026;
    double offset = 0;              // the dish's offset angle, degrees
    std::vector<int> circularMarks; // longitudes in tenths the user has marked as circular
    struct Row {
        std::string name, longitude; // the table's texts, GBK
    };
    std::vector<Row> rows;
    int selected = -1; // the row shown; -1: none
    // The sun section: the start of its local day and of today (Unix
    // seconds; a day of 0 leaves the section out), the dish's diameter and
    // band.
    double sunDay = 0, today = 0;
    double dishDiameter = 0.6;
    bool cBand = false;
    HorizonProfile horizon; // the site's obstacles
    double mountHeight = 0; // the dish above the obstacles' foot, metres
};

PointingScene BuildPointingScene(const PointingViewInput &input);

// Opens the view (or brings it up) for the table's first selected row.
void OpenPointingView();
// Shows the site of the last calculation and the selected row in the view,
// when it is open, once the events at hand have been handled.
void RefreshPointingView();
// Takes the site that the table's results are for; the view uses it until
// the next calculation.
void NotePointingSite();
