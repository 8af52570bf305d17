// The printed pointing card: a summary page for the site, then a page for
// each chosen satellite with the pointing view's drawings and texts. The
// window previews it for the site of its last calculation and the selected
// rows; the terminal writes it as a PDF file.
#pragma once

#include "app/pointing_card.h"
#include "platform/print_document.h"

#include <string>
#include <vector>

struct PointingCardInput {
    PrintSite site;
    std::vector<PrintRow> rows; // every satellite of the list
    std::vector<int> pages;     // the rows that get a page of their own, in order
    CardDay day;
    double decimalYear = 2026;
    double offset = 0;              // the dish's offset angle, degrees
    std::vector<int> circularMarks; // as the pointing view keeps them
    HorizonProfile horizon;         // the site's obstacles
    double mountHeight = 0;         // the dish above the obstacles' foot, metres
    double dishDiameter = 0.6;      // metres, for the sun outages
    bool cBand = false;             // the dish receives C band rather than Ku band
    std::string footer;
};

PrintDocument BuildPointingCard(const PointingCardInput &input);

// 文件 → 打印指向卡...: the print preview of the card for the site of the
// last calculation and the table's selected rows.
void PrintPointingCard();

// The terminal's card: quorvel-window --card OUT DATA_FILE SITE DATE HORIZON
// SATELLITE... where SITE is "city:NAME", "site:LON,LAT" or "saved", DATE
// is YYYY-MM-DD, HORIZON "profile:TEXT" or "stored" (the profile the user
// keeps for the site) and each SATELLITE a longitude. Writes OUT (a new file
// renamed into place, so an error leaves none) and returns 0, or writes why
// not on standard error and returns 2.
int WritePointingCard(int argc, char **argv);
