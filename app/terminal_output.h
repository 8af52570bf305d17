// The results for a terminal: the table of every satellite of the data file
// for one site, computed as the window computes it, without the window.
#pragma once

#include <string>

enum class OutputFormat { Text, Csv, Json };

struct PrintRequest {
    std::string dataFile; // the file to read; nothing is ever written to it
    bool byCity = false;  // city: a name of the City section (GBK)
    std::string city;
    bool bySite = false; // site: "longitude,latitude"
    std::string site;
    OutputFormat format = OutputFormat::Text;
    bool gbk = false;            // GBK with CR LF; otherwise UTF-8 with LF
    double decimalYear = 2026.0; // the date of the magnetic declination
};

// Exit status of a request that could not be answered.
inline constexpr int PrintFailed = 2;

// Fills output and returns 0, or fills error (a line in Chinese and one in
// English, UTF-8) and returns PrintFailed. Without city and site the site is
// the file's own [Location], as the window shows it at start. warning
// receives a note (in both languages) when the magnetic model does not vouch
// for the date; the answer is given all the same.
int PrintResults(const PrintRequest &request, std::string &output, std::string &error, std::string &warning);
