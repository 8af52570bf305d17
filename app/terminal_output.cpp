// The table of results for a terminal, in the clipboard's layout, as CSV or
// as JSON.
#include "app/terminal_output.h"

#include "angles/compass.h"
#include "angles/dish_angles.h"
#include "app/results.h"
#include "core/field_limits.h"
#include "core/gbk_bytes.h"
#include "datafile/datafile.h"
#include "datafile/text_encoding.h"
#include "geomag/decimal_year.h"
#include "geomag/magnetic_model.h"
#include "numeric/numeric_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t CityFieldBytes = CityFieldReadSize - 1; // what the window's city field holds

struct Row {
    SatelliteEntry entry;
    long double longitude;
    double bearing; // clockwise from true north, from the same formulas as the table
    std::string elevation, azimuth, polarization;
};

// The first bytes of a GBK text, at most limit of them, ending at a
// character boundary.
std::string CutGbk(const std::string &text, std::size_t limit)
{
    std::size_t used = 0;
    while (used < text.size()) {
        const std::size_t unit = GbkCharLength(text, used);
        if (used + unit > limit)
            break;
        used += unit;
    }
    return text.substr(0, used);
}

std::string ForTerminal(const std::string &gbk, bool toGbk) { return toGbk ? gbk : datafile::GbkToUtf8(gbk); }

// Whether the text is a number as JSON writes one, so it can go out as it
// stands: the program's own number texts (45.00, -2.50, 4.00e-4, 0) are.
bool IsJsonNumber(const std::string &text)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

std::string NumberOrNull(const std::string &text) { return IsJsonNumber(text) ? text : std::string("null"); }

std::string FormatDegrees(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string FormatTenths(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::strcmp(text, "-0.0") == 0 ? std::string("0.0") : std::string(text);
}

std::string FormatValue(long double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10Lg", value);
    return text;
}

} // namespace

namespace {

std::string CsvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A JSON string of a UTF-8 text.
std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Both lines are GBK here; the terminal gets them in its encoding.
int Fail(const PrintRequest &request, std::string &error, const std::string &chinese, const std::string &english)
{
    error = ForTerminal("quorvel: " + chinese + "\nquorvel: " + english + "\n", request.gbk);
    return PrintFailed;
}

} // namespace

int PrintResults(const PrintRequest &request, std::string &output, std::string &error, std::string &warning)
{
    // The file must be there and readable: a missing file would give the
    // window's empty start, which is no answer. The reading itself is left
    // to LoadDataFile.
    const int fd = open(request.dataFile.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    int problem = fd < 0                 ? errno
                  : fstat(fd, &st) != 0  ? errno
                  : S_ISDIR(st.st_mode)  ? EISDIR
                  : !S_ISREG(st.st_mode) ? EINVAL
                                         : 0;
    if (fd >= 0)
        close(fd);
    if (problem != 0) {
        const std::string reason = std::strerror(problem);
        const std::string name = datafile::Utf8ToGbk(request.dataFile);
        if (problem == ENOENT)
            return Fail(request, error, "找不到数据文件 " + name, "data file not found: " + name);
        return Fail(request, error, "无法读取数据文件 " + name + "（" + reason + "）",
                    "cannot read the data file " + name + ": " + reason);
    }
    SetDataFilePath(request.dataFile);
    const std::vector<SatelliteEntry> entries = LoadDataFile();

    // The site, as the window would take it from its three fields.
    std::string city, longitude, latitude;
    if (request.bySite) {
        const std::size_t comma = request.site.find(',');
        if (comma == std::string::npos)
            return Fail(request, error, "--site 需要“经度,纬度”，例如 --site 116.4,39.9",
                        "--site needs LONGITUDE,LATITUDE, for example --site 116.4,39.9");
        longitude = request.site.substr(0, comma);
        latitude = request.site.substr(comma + 1);
    } else {
        city = request.byCity ? request.city : std::string(CityText);
        if (request.byCity && (city.empty() || city.size() > CityFieldBytes))
            return Fail(request, error, "城市名应为 1 到 18 个字节（GBK，即最多 9 个汉字）",
                        "a city name has 1 to 18 bytes in GBK (at most 9 Chinese characters)");
        const bool found = !city.empty() && ReadCityCoordinates(city.c_str());
        if (request.byCity && !found) {
            return Fail(request, error, "数据文件的 [City] 部分没有城市“" + city + "”",
                        "unknown city \"" + city + "\": it is not in the data file's [City] section");
        }
        // A saved city that the file does not know keeps the saved site.
        longitude = LongitudeText;
        latitude = LatitudeText;
        city = CutGbk(city, CityFieldBytes);
    }
    std::vector<char> longitudeText(longitude.begin(), longitude.end()), latitudeText(latitude.begin(), latitude.end());
    longitudeText.push_back('\0');
    latitudeText.push_back('\0');
    if (!ReadSite(longitudeText.data(), latitudeText.data())) {
        const std::string site = longitude + "," + latitude;
        return Fail(request, error, "接收地点“" + site + "”无效：经度应在 -180 到 180 之间，纬度在 -90 到 90 之间",
                    "invalid site \"" + site +
                        "\": longitude must be a number from -180 to 180, latitude from -90 to 90");
    }

    // Magnetic north at the site, at sea level, on the day asked for.
    const double declination =
        ComputeMagneticField(double(SiteLatitude), double(SiteLongitude), 0, request.decimalYear).declination;
    warning.clear();
    if (!MagneticModelCovers(request.decimalYear))
        warning = ForTerminal("quorvel: 磁偏角模型（WMM2025）只适用于 2025 到 2030 年，这一天的磁偏角不可靠\n"
                              "quorvel: the magnetic model (WMM2025) covers 2025 to 2030 only; the declination "
                              "for this date is not reliable\n",
                              request.gbk);

    char summary[WorkTextSize];
    FormatLocationSummary(summary, sizeof summary, city.c_str());
    const std::string siteLongitude = FormatValue(SiteLongitude), siteLatitude = FormatValue(SiteLatitude);
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (const SatelliteEntry &entry : entries) {
        ComputeSatellite(entry.longitude.c_str());
        Row &row = rows.emplace_back();
        row.entry = entry;
        char text[CellTextSize] = {};
        std::strncat(text, entry.longitude.c_str(), sizeof text - 1);
        TextToReal(text, row.longitude);
        row.bearing = PointDish(row.longitude, SiteLongitude, SiteLatitude).trueBearing;
        row.elevation = DishAngleTexts.elevation;
        row.azimuth = DishAngleTexts.azimuth;
        row.polarization = DishAngleTexts.polarization;
    }

    const char *eol = request.gbk ? "\r\n" : "\n";
    output.clear();
    switch (request.format) {
    case OutputFormat::Text: {
        std::string table = ResultsTable(summary, int(rows.size()), [&](int row, int column) {
            const Row &r = rows[std::size_t(row)];
            const std::string *cells[] = {&r.entry.name, &r.entry.longitude, &r.elevation, &r.azimuth, &r.polarization};
            return cells[column]->c_str();
        });
        if (!request.gbk) {
            // CR LF becomes LF, as in the desktop's clipboard text.
            std::size_t kept = 0;
            for (std::size_t i = 0; i < table.size(); ++i)
                if (!(table[i] == '\r' && i + 1 < table.size() && table[i + 1] == '\n'))
                    table[kept++] = table[i];
            table.resize(kept);
            table = datafile::GbkToUtf8(table);
        }
        output = std::move(table);
        break;
    }
    case OutputFormat::Csv:
        output = std::string("longitude,name,elevation,azimuth,bearing,compass,declination,polarization") + eol;
        for (const Row &r : rows) {
            output += FormatValue(r.longitude) + "," + CsvField(ForTerminal(r.entry.name, request.gbk)) + "," +
                      r.elevation + "," + CsvField(ForTerminal(r.azimuth, request.gbk)) + "," +
                      FormatDegrees(r.bearing) + "," +
                      FormatTenths(CompassReadingTenths(r.bearing, declination) / 10.0) + "," +
                      FormatTenths(declination) + "," + r.polarization + eol;
        }
        break;
    case OutputFormat::Json: {
        // Built in UTF-8, then turned into GBK as a whole when asked.
        std::string json =
            "{\n  \"site\": {\"city\": " + JsonString(datafile::GbkToUtf8(city)) + ", \"longitude\": " + siteLongitude +
            ", \"latitude\": " + siteLatitude + ", \"declination\": " + FormatTenths(declination) +
            ", \"magneticModelCovers\": " + (warning.empty() ? "true" : "false") + "},\n  \"satellites\": [";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row &r = rows[i];
            json += std::string(i ? "," : "") + "\n    {\"longitude\": " + FormatValue(r.longitude) +
                    ", \"name\": " + JsonString(datafile::GbkToUtf8(r.entry.name)) +
                    ", \"elevation\": " + NumberOrNull(r.elevation) +
                    ", \"azimuth\": " + JsonString(datafile::GbkToUtf8(r.azimuth)) +
                    ", \"bearing\": " + FormatDegrees(r.bearing) +
                    ", \"compass\": " + FormatTenths(CompassReadingTenths(r.bearing, declination) / 10.0) +
                    ", \"declination\": " + FormatTenths(declination) +
                    ", \"polarization\": " + NumberOrNull(r.polarization) + "}";
        }
        json += std::string(rows.empty() ? "" : "\n  ") + "]\n}\n";
        if (request.gbk) {
            const std::string gbk = datafile::Utf8ToGbk(json);
            json.clear();
            for (char c : gbk) {
                if (c == '\n')
                    json += '\r';
                json += c;
            }
        }
        output = std::move(json);
        break;
    }
    }
    return 0;
}
