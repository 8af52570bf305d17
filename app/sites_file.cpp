// Reading the sites of a sites file.
#include "app/sites_file.h"

#include "datafile/text_encoding.h"
#include "numeric/numeric_text.h"

#include <algorithm>

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool IsNumber(std::string_view text)
{
    std::string copy(text);
    long double value = 0;
    return !copy.empty() && TextToReal(copy.data(), value);
}

} // namespace

SitesParse ParseSitesFile(std::string_view bytes)
{
    const bool utf8 = datafile::LooksLikeUtf8(bytes);
    bytes.remove_prefix(datafile::Utf8MarkLength(bytes));
    SitesParse parse;
    int number = 0;
    bool firstLine = true; // no line with text seen yet
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        const std::string_view line = Trimmed(bytes.substr(at, end - at));
        at = end + 1;
        ++number;
        if (line.empty())
            continue;
        const std::size_t second = line.rfind(',');
        const std::size_t comma =
            second == std::string_view::npos || second == 0 ? std::string_view::npos : line.rfind(',', second - 1);
        if (comma == std::string_view::npos) {
            parse.badLine = number;
            return parse;
        }
        SiteLine site;
        std::string_view name = Trimmed(line.substr(0, comma));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        site.name = utf8 ? datafile::Utf8ToGbk(name) : std::string(name);
        site.longitude = Trimmed(line.substr(comma + 1, second - comma - 1));
        site.latitude = Trimmed(line.substr(second + 1));
        site.line = number;
        const bool header = firstLine && !IsNumber(site.longitude) && !IsNumber(site.latitude);
        firstLine = false;
        if (!header)
            parse.sites.push_back(std::move(site));
    }
    return parse;
}
