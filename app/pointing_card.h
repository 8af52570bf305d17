// The texts of a printed pointing card for one site: its summary page (the
// site, the day, the declination and every satellite above the horizon) and
// the footer of every page. The pages of single satellites show the
// pointing view's scene, which the window works out. The numbers are those
// the terminal's answer gives for the same site and day.
#pragma once

#include "app/terminal_output.h"

#include <string>
#include <vector>

// The card's day, as the terminal's --date takes it.
struct CardDay {
    int year = 2026, month = 1, day = 1;
};

// "接收地点：北京（东经 116.40 度，北纬 39.90 度）", "日期：2026-12-21",
// "磁偏角：西 7.6 度" and, when the magnetic model does not vouch for the
// day, a line that says so. GBK.
std::vector<std::string> CardSiteLines(const PrintSite &site, const CardDay &day);

// The summary's table: a header, then one row per satellite above the
// horizon, in the list's order: name, longitude, elevation, true bearing,
// compass reading, the feed's turn seen from behind the dish (none for a
// circular one), and with a horizon profile a last column that says which
// ones it hides (the rows' blocked mark). GBK.
std::vector<std::vector<std::string>> CardSummaryRows(const PrintSite &site, const std::vector<PrintRow> &rows,
                                                      bool withHorizon);

// The satellite of rows whose longitude lies within 0.05 degrees of
// longitude (the nearest one), or -1.
int FindCardSatellite(const std::vector<PrintRow> &rows, double longitude);

// "Quorvel 1.1 · 数据文件 Satellite.ini · 磁偏角：WMM2025 · 太阳位置：…": the
// program, the data file and the models the numbers come from. GBK;
// dataFile is the file's name, GBK.
std::string CardFooter(const std::string &version, const std::string &dataFile);
