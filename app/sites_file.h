// A list of receiving sites for one run of the terminal's answer: a CSV
// text with a name, a longitude and a latitude per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SiteLine {
    std::string name;      // GBK
    std::string longitude; // the two texts as written, for the site check
    std::string latitude;
    int line; // counted from 1
};

struct SitesParse {
    std::vector<SiteLine> sites;
    int badLine = 0; // the first line that is no site (0: none)
};

// Reads the lines of a sites file (GBK, or UTF-8 when the bytes say so; LF or
// CR LF). Each line holds the name, then the longitude and the latitude
// after the last two commas, so a name may hold commas; blanks around each
// field and empty lines are left out, and a name in double quotes loses
// them. A first line whose two numbers are no numbers is a header and is
// skipped; any other line without three fields is bad.
SitesParse ParseSitesFile(std::string_view bytes);
