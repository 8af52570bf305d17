// The site, the satellites' angles and the texts that show them.
#include "app/results.h"

#include "angles/dish_angles.h"
#include "core/field_limits.h"
#include "core/gbk_bytes.h"
#include "numeric/numeric_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

struct Column {
    const char *title;
    int width; // bytes
};

// The five columns of the table in order; the widths add up to 78.
const Column Columns[] = {
    {"卫星名称", 36}, {"卫星经度", 10}, {"天线仰角", 10}, {"天线方位角", 14}, {"极化角", 8},
};

constexpr int LineWidth = 80; // a field line and its CR LF; also the rule of hyphens

// Whether value rounds (to nearest, ties to even) to a whole number from
// -bound to bound. A value beyond the 32-bit integer range, an infinity or a
// NaN is out of range.
bool RoundsWithin(long double value, int bound)
{
    const long double rounded = std::nearbyint(value);
    return rounded >= -bound && rounded <= bound;
}

struct SummaryWriter {
    char *text;
    std::size_t size;

    void Append(const char *piece)
    {
        const std::size_t used = std::strlen(text);
        std::strncat(text, piece, size - 1 - used);
    }

    void AppendCoordinate(long double value, const char *negative, const char *positive)
    {
        if (value < 0)
            Append(negative);
        else if (value > 0)
            Append(positive);
        char number[40] = {};
        RealToText(std::fabs(value), number, 0, 2);
        Append(number);
        Append("度");
    }
};

} // namespace

bool ReadSite(char *longitude, char *latitude, long double &siteLongitude, long double &siteLatitude)
{
    if (longitude[0] == '\0' || !TextToReal(longitude, siteLongitude))
        return false;
    if (latitude[0] == '\0' || !TextToReal(latitude, siteLatitude))
        return false;
    return RoundsWithin(siteLatitude, 90) && RoundsWithin(siteLongitude, 180);
}

void FormatLocationSummary(char *text, std::size_t size, const char *city, long double siteLongitude,
                           long double siteLatitude)
{
    text[0] = '\0';
    SummaryWriter out{text, size};
    out.Append(city[0] != '\0' ? city : "地名不详");
    out.Append("\r\n");
    out.Append("经度：");
    out.AppendCoordinate(siteLongitude, "西经", "东经");
    out.Append("\r\n");
    out.Append("纬度：");
    out.AppendCoordinate(siteLatitude, "南纬", "北纬");
}

long double SatelliteLongitude(const char *longitude)
{
    char text[CellTextSize] = {};
    std::strncat(text, longitude, sizeof text - 1);
    long double value = 0;
    TextToReal(text, value); // a text that is not a number counts as 0
    return value;
}

std::string FormatTenths(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::strcmp(text, "-0.0") == 0 ? std::string("0.0") : std::string(text);
}

DishAngleRecord ComputeSatellite(const char *longitude, long double siteLongitude, long double siteLatitude)
{
    return ComputeDishAngles(SatelliteLongitude(longitude), siteLongitude, siteLatitude);
}

DishAngleRecord ComputeSatelliteInPlace(char *longitude, long double siteLongitude, const SiteTerms &site)
{
    long double value = 0;
    TextToReal(longitude, value); // a text that is not a number counts as 0
    return ComputeDishAngles(value, siteLongitude, site);
}

// Only whole characters go into the field: a two-byte character that would
// not fit in the last byte is left out, and that byte becomes a space too.
void PutFixedField(char *&position, const char *text, int width)
{
    const std::string_view bytes(text, strnlen(text, std::size_t(width) + 1));
    int used = 0;
    while (std::size_t(used) < bytes.size()) {
        const int unit = int(GbkCharLength(bytes, std::size_t(used)));
        if (used + unit > width)
            break;
        used += unit;
    }
    std::memcpy(position, text, std::size_t(used));
    position += used;
    std::memset(position, ' ', std::size_t(width - used));
    position += width - used;
}

std::string ResultsTable(const char *summary, int rows, const std::function<const char *(int, int)> &cell)
{
    const std::size_t summaryLength = std::strlen(summary);
    // The summary and its blank line, the header and the rule with their line
    // ends, and the rows.
    std::string table(summaryLength + 4 + LineWidth + (LineWidth + 2) + std::size_t(rows) * LineWidth, '\0');
    char *position = table.data();
    auto put = [&](const char *bytes, std::size_t count) {
        std::memcpy(position, bytes, count);
        position += count;
    };
    put(summary, summaryLength);
    put("\r\n\r\n", 4);
    for (const Column &c : Columns)
        PutFixedField(position, c.title, c.width);
    put("\r\n", 2);
    std::memset(position, '-', LineWidth);
    position += LineWidth;
    put("\r\n", 2);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < int(std::size(Columns)); ++column)
            PutFixedField(position, cell(row, column), Columns[column].width);
        put("\r\n", 2);
    }
    return table;
}

namespace {

void AppendEscaped(std::string &html, const char *text)
{
    // The second byte of a double-byte character is 0x40 or above, so none
    // of the four marked bytes is ever part of one.
    for (const char *p = text; *p; ++p) {
        switch (*p) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        default:
            html += *p;
        }
    }
}

} // namespace

std::string ResultsHtmlTable(int rows, const std::function<const char *(int, int)> &cell)
{
    std::string html = "<table>\n<tr>";
    for (const Column &c : Columns) {
        html += "<th>";
        AppendEscaped(html, c.title);
        html += "</th>";
    }
    html += "</tr>\n";
    for (int row = 0; row < rows; ++row) {
        html += "<tr>";
        for (int column = 0; column < int(std::size(Columns)); ++column) {
            html += "<td>";
            AppendEscaped(html, cell(row, column));
            html += "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>";
    return html;
}
