// The results for a terminal: the table of every satellite of the data file
// for one site, computed as the window computes it, without the window.
// PrintResults runs the steps below in order: check the file, resolve the
// site, compute one row per satellite, write them in the format asked for.
#pragma once

#include "app/horizon_profile.h"
#include "app/sun_guide.h"
#include "datafile/datafile.h"
#include "sun/sun_position.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class OutputFormat { Text, Csv, Json };

struct PrintRequest {
    std::string dataFile; // the file to read; nothing is ever written to it
    bool byCity = false;  // city: a name of the City section (GBK)
    std::string city;
    bool bySite = false; // site: "longitude,latitude", as typed (UTF-8)
    std::string site;
    std::string sitesFile; // instead of one site, every site of this file (see sites_file.h)
    OutputFormat format = OutputFormat::Text;
    bool gbk = false;               // GBK with CR LF; otherwise UTF-8 with LF
    double decimalYear = 2026.0;    // the date of the magnetic declination
    std::vector<int> circularMarks; // longitudes in tenths the user has marked as circular
    // The horizon profile of this run (--horizon); without one, the profile
    // the user keeps for the site applies: storedHorizon gives its text for
    // the site's settings name (HorizonSiteKey), empty when there is none.
    std::optional<HorizonProfile> horizon;
    std::function<std::string(const std::string &site)> storedHorizon;
    // The sun in csv and json: each satellite's moments of alignment on the
    // local day that starts at sunDay (Unix seconds) when sun is set, and
    // its sun outages in the local year outageYear (0: none) for the dish's
    // beam.
    bool sun = false;
    double sunDay = 0;
    int outageYear = 0;
    double dishDiameter = 0.6;
    DishBand band = DishBand::Ku;
};

// Exit status of a request that could not be answered.
inline constexpr int PrintFailed = 2;

// Why a request cannot be answered: one line in Chinese and one in English,
// both GBK, without the program's name or a line end.
struct PrintRefusal {
    std::string chinese, english;
};

// The site of a request, as the window would show it.
struct PrintSite {
    std::string city;       // GBK, cut to the window's city field; empty when the site is no city
    bool cityFound = false; // the city is one of the data file's; otherwise the coordinates are the site
    std::string summary;    // the three-line location summary, GBK with CR LF, no other control byte
    long double longitude;  // degrees, east positive
    long double latitude;   // degrees, north positive
    double declination;     // magnetic, at sea level on the request's day, east positive
    bool modelCovers;       // whether the magnetic model vouches for that day
};

// One satellite of the file as a row of the answer.
struct PrintRow {
    SatelliteEntry entry;  // as the file gives it (GBK)
    long double longitude; // the number the calculation used: a text that is no number counts as 0
    double bearing;        // clockwise from true north
    double compass;        // clockwise from magnetic north, to a tenth
    std::string elevation, azimuth, polarization; // the table's three cells (GBK)
    bool circular;                                // circular polarization: the feed needs no turn
    bool blocked = false;                         // hidden by an obstacle of the horizon profile
    std::vector<double> sunMoments;               // the sun at the bearing, above the horizon
    std::vector<SunOutage> outages;               // none for a satellite below the horizon
};

// Which sun columns the csv and json answers carry.
struct PrintSunColumns {
    bool moments = false, outages = false;
};

// Whether the file can be read for an answer: it must be there and be
// readable, a regular file (no pipe, no kernel file) reached through no
// link another user planted. Nothing when it is; sites names the file a
// file of sites in the refusal. The reading itself is left to the caller.
std::optional<PrintRefusal> CheckPrintFile(const std::string &path, bool sites = false);

// Checks and reads the data file of a request: its satellites, or why there
// is no answer (it is missing, not a regular file, too large, unreadable or
// a kernel's file). warning receives a note on a file that holds nothing.
std::optional<PrintRefusal> LoadPrintFile(const PrintRequest &request, LocationTexts &file,
                                          std::vector<SatelliteEntry> &entries, std::string &warning);

// The site of the request, from --site, --city or the file's own
// [Location] (file, as LoadDataFile read it), a city looked up in the data
// file that LoadDataFile read last, read as the window's coordinate fields
// read it.
std::optional<PrintRefusal> ResolvePrintSite(const PrintRequest &request, const LocationTexts &file, PrintSite &site);

// The rows of the satellites seen from the site that ResolvePrintSite set.
std::vector<PrintRow> ComputePrintRows(const std::vector<SatelliteEntry> &entries, const PrintSite &site,
                                       const std::vector<int> &circularMarks);

// The horizon profile that applies to the request at the site: the one it
// gives, or the one the user keeps for the site, or none.
HorizonProfile PrintHorizon(const PrintRequest &request, const PrintSite &site);
// Marks the rows whose satellite the profile hides.
void MarkBlockedRows(std::vector<PrintRow> &rows, const PrintSite &site, const HorizonProfile &profile);

// Fills the rows' moments of alignment and sun outages as the request asks.
void AddSunToRows(std::vector<PrintRow> &rows, const PrintSite &site, const PrintRequest &request);

// The answer in each format, in the terminal's encoding (GBK with CR LF, or
// UTF-8 with LF). Moments are local ISO 8601 times with their offset.
std::string WriteTextTable(const PrintSite &site, const std::vector<PrintRow> &rows, bool gbk);
std::string WriteCsvTable(const PrintSite &site, const std::vector<PrintRow> &rows, bool gbk, PrintSunColumns sun = {});
std::string WriteJsonTable(const PrintSite &site, const std::vector<PrintRow> &rows, bool gbk,
                           PrintSunColumns sun = {});

// Fills output and returns 0, or fills error (a line in Chinese and one in
// English, in the terminal's encoding) and returns PrintFailed. Without city
// and site the site is the file's own [Location], as the window shows it at
// start. warning receives a note (in both languages) when the magnetic model
// does not vouch for the date; the answer is given all the same.
int PrintResults(const PrintRequest &request, std::string &output, std::string &error, std::string &warning);
