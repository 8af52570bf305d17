// The results for a terminal: the table of every satellite of the data file
// for one site, computed as the window computes it, without the window.
#pragma once

#include <string>

enum class OutputFormat { Text, Csv, Json };

struct PrintRequest {
    std::string dataFile;   // the file to read; nothing is ever written to it
    bool byCity = false;    // city: a name of the City section (GBK)
    std::string city;
    bool bySite = false;    // site: "longitude,latitude"
    std::string site;
    OutputFormat format = OutputFormat::Text;
    bool gbk = false;       // GBK with CR LF; otherwise UTF-8 with LF
    double decimalYear = 2026.0;   // the date of the magnetic declination
};

// Exit status of a request that could not be answered.
inline constexpr int PrintFailed = 2;

// Fills output and returns 0, or fills error (a line in Chinese and one in
// English, UTF-8) and returns PrintFailed. Without city and site the site is
// the file's own [Location], as the window shows it at start. warning
// receives a note (in both languages) when the magnetic model does not vouch
// for the date; the answer is given all the same.
int PrintResults(const PrintRequest &request, std::string &output, std::string &error, std::string &warning);

// The bearing from true north, clockwise from 0 to under 360 degrees, of an
// azimuth text of the table (GBK): 南偏东 a is 180 - a, 南偏西 a is
// 180 + a, 北偏东 a is a, 北偏西 a is 360 - a, and 正南 and 正北 are 180
// and 0. False for a text of another form.
bool AzimuthBearing(const std::string &azimuth, double &bearing);

// The compass reading for a bearing from true north where magnetic north lies
// declination degrees east of true north: from 0 up to 360, one decimal.
double CompassReading(double bearing, double declination);

// The decimal year of noon on a day of the Gregorian calendar.
double DecimalYear(int year, int month, int day);
