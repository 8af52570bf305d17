// The calculation of the site and its satellites, and the two texts that
// show the results: the three-line site summary and the fixed-width table.
// Plain C++ without the window system, so that the window and the terminal
// output share them.
#pragma once

#include "angles/dish_angles.h"

#include <cstddef>
#include <functional>
#include <string>

// Reads the two site texts into siteLongitude and siteLatitude, as the
// coordinate fields do: the latitude is read only when the longitude is a
// number, and a text that is not a number leaves 0. Removes spaces from the
// texts in place. True when both are numbers that round to whole degrees
// within 180 (longitude) and 90 (latitude).
bool ReadSite(char *longitude, char *latitude, long double &siteLongitude, long double &siteLatitude);

// Writes the summary of the site into text (of size bytes, always
// zero-terminated): the city, or 地名不详 for none, then the longitude and
// the latitude, with CR LF between the lines.
void FormatLocationSummary(char *text, std::size_t size, const char *city, long double siteLongitude,
                           long double siteLatitude);

// The satellite's longitude in a longitude text of the table (its first
// CellTextSize - 1 bytes, spaces left out); a text that is not a number
// counts as 0, as the calculation counts it.
long double SatelliteLongitude(const char *longitude);

// A value with one decimal (%.1f), never "-0.0".
std::string FormatTenths(double value);

// The angles' texts of the satellite at the longitude text (a text that is
// not a number counts as 0) seen from the site.
DishAngleRecord ComputeSatellite(const char *longitude, long double siteLongitude, long double siteLatitude);
// The same with the site's terms computed beforehand (PrepareSiteTerms), for
// a table of satellites seen from one site, and for a longitude text of fewer
// than CellTextSize bytes that the caller owns: read where it lies, which
// removes its spaces, so a table row's cell read into a buffer is not copied
// once more.
DishAngleRecord ComputeSatelliteInPlace(char *longitude, long double siteLongitude, const SiteTerms &site);

// Writes text into a field of exactly width bytes at position, filled with
// spaces, and moves position past it.
void PutFixedField(char *&position, const char *text, int width);

// The results table as the clipboard gets it (GBK, CR LF, no zero byte): the
// summary, a blank line, the header, a rule and one line per row, each
// column cut or filled to its width. cell(row, column) gives a cell's text,
// which need only stay valid until the next call.
std::string ResultsTable(const char *summary, int rows, const std::function<const char *(int, int)> &cell);

// The same rows as an HTML table (GBK) for programs that paste into cells: a
// header row of the column titles, then one row per table row with every
// cell whole, markup characters escaped.
std::string ResultsHtmlTable(int rows, const std::function<const char *(int, int)> &cell);
