// The texts of the printed pointing card: the site's lines, the summary's
// table, the footer, and the choice of a satellite by its longitude.
#include "app/pointing_card.h"

#include "angles/compass.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::string Printed(const char *format, double value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return std::strcmp(text, "-0.0") == 0 ? std::string("0.0") : std::string(text);
}

// "东经 116.40 度", "南纬 33.87 度".
std::string Coordinate(long double value, const char *positive, const char *negative)
{
    return std::string(value < 0 ? negative : positive) + " " + Printed("%.2f", double(std::fabs(value))) + " 度";
}

// The feed's turn seen from behind the dish, short, for a table cell: the
// polarization is given facing the dish, so its sense turns round.
std::string FeedTurnShort(long double polarization, bool circular)
{
    if (circular)
        return "圆极化，不用转";
    // Rounded as the pointing view's line rounds it.
    const long tenths = std::isfinite(double(polarization)) ? std::lround(std::fabs(double(polarization)) * 10) : 0;
    if (tenths == 0)
        return "不用转";
    return std::string(polarization < 0 ? "顺时针 " : "逆时针 ") + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + "°";
}

} // namespace

std::vector<std::string> CardSiteLines(const PrintSite &site, const CardDay &day)
{
    std::vector<std::string> lines;
    const std::string where =
        Coordinate(site.longitude, "东经", "西经") + "，" + Coordinate(site.latitude, "北纬", "南纬");
    lines.push_back("接收地点：" + (site.city.empty() ? where : site.city + "（" + where + "）"));
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
    lines.push_back(std::string("日期：") + date);
    if (std::isfinite(site.declination)) {
        char text[64];
        DeclinationText(site.declination, text);
        lines.push_back(text);
    } else {
        lines.push_back("磁偏角：不详");
    }
    if (!site.modelCovers)
        lines.push_back("磁场模型只适用于 2025 至 2030 年，这一天的磁偏角仅供参考");
    return lines;
}

std::vector<std::vector<std::string>> CardSummaryRows(const PrintSite &site, const std::vector<PrintRow> &rows,
                                                      bool withHorizon)
{
    std::vector<std::vector<std::string>> table;
    table.push_back({"卫星", "经度", "仰角", "真方位角", "罗盘读数", "馈源转向（从天线背后看）"});
    if (withHorizon)
        table.front().push_back("地平线轮廓");
    for (const PrintRow &row : rows) {
        const DishPointing p = PointDish(row.longitude, site.longitude, site.latitude);
        if (!(p.elevation >= 0))
            continue; // below the horizon, or no number at all
        table.push_back({row.entry.name, row.entry.longitude, row.elevation + "°", Printed("%.2f", row.bearing) + "°",
                         Printed("%.1f", row.compass) + "°", FeedTurnShort(p.polarization, row.circular)});
        if (withHorizon)
            table.back().push_back(row.blocked ? "被遮挡" : "");
    }
    return table;
}

int FindCardSatellite(const std::vector<PrintRow> &rows, double longitude)
{
    int best = -1;
    double bestGap = 0.05;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double gap = std::fabs(double(rows[i].longitude) - longitude);
        if (gap <= bestGap + 1e-9 && (best < 0 || gap < bestGap)) {
            best = int(i);
            bestGap = gap;
        }
    }
    return best;
}

std::string CardFooter(const std::string &version, const std::string &dataFile)
{
    return "Quorvel " + version + " · 数据文件 " + dataFile + " · 磁偏角：WMM2025 · 太阳位置：ERFA（IAU SOFA）";
}
