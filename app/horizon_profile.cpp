// The horizon profile: the blocking rule on true bearings, the profile's
// text form and its parser, the top elevation of a measured obstacle, the
// clearance in front of the dish and the settings name of a site.
#include "app/horizon_profile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double Degree = std::numbers::pi / 180;

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits with at most one decimal point and at least one digit; no sign, no
// exponent, whatever the locale.
bool ReadDecimal(std::string_view text, double &value)
{
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The shortest decimals that read back as the same double, written out
// without an exponent, which the profile's text does not take: a number
// between 0 and 360 needs at most a few hundred digits.
std::string Shortest(double value)
{
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string Tenths(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

HorizonParse Refusal(std::string reason, std::string english)
{
    HorizonParse result;
    result.reason = std::move(reason);
    result.englishReason = std::move(english);
    return result;
}

} // namespace

bool BearingInRange(double bearing, double from, double to)
{
    if (!std::isfinite(bearing))
        return false;
    double b = std::fmod(bearing, 360.0);
    if (b < 0)
        b += 360;
    if (from <= to)
        // A range that ends at 360 takes north (0) as its end.
        return (b >= from && b <= to) || (b == 0 && to == 360);
    return b >= from || b <= to || (b == 0 && from == 360);
}

int HidingObstacle(const HorizonProfile &profile, double bearing, double elevation)
{
    if (!(elevation >= 0))
        return -1;
    for (std::size_t i = 0; i < profile.size(); ++i)
        if (elevation <= profile[i].top && BearingInRange(bearing, profile[i].from, profile[i].to))
            return int(i);
    return -1;
}

HorizonParse ParseHorizonProfile(std::string_view text)
{
    if (Trimmed(text).empty())
        return Refusal("地平线轮廓为空，应为 起-止:高，例如 200-240:35",
                       "the horizon profile is empty; use FROM-TO:TOP, for example 200-240:35");
    HorizonParse result;
    int number = 0;
    for (;;) {
        ++number;
        const std::size_t comma = text.find(',');
        const std::string_view entry = Trimmed(text.substr(0, comma));
        const std::string n = std::to_string(number);
        const std::string shown(entry);
        if (entry.empty())
            return Refusal("地平线轮廓的第 " + n + " 项为空（多余的逗号？）",
                           "entry " + n + " of the horizon profile is empty (a stray comma?)");
        const std::size_t colon = entry.find(':');
        const std::size_t dash = entry.substr(0, colon).find('-');
        if (colon == std::string_view::npos || dash == std::string_view::npos)
            return Refusal("地平线轮廓的第 " + n + " 项“" + shown + "”缺少部分，应为 起-止:高，例如 200-240:35",
                           "entry " + n + " \"" + shown +
                               "\" of the horizon profile has a part missing; use FROM-TO:TOP, for example "
                               "200-240:35");
        const struct {
            std::string_view text;
            const char *name, *englishName;
            double bound;
        } parts[] = {
            {Trimmed(entry.substr(0, dash)), "起始方位角", "FROM", 360},
            {Trimmed(entry.substr(dash + 1, colon - dash - 1)), "终止方位角", "TO", 360},
            {Trimmed(entry.substr(colon + 1)), "顶部仰角", "TOP", 90},
        };
        double values[3] = {};
        for (int k = 0; k < 3; ++k) {
            const std::string part(parts[k].text), bound = parts[k].bound == 360 ? "360" : "90";
            if (part.empty())
                return Refusal("地平线轮廓的第 " + n + " 项“" + shown + "”缺少" + parts[k].name +
                                   "，应为 起-止:高，例如 200-240:35",
                               "entry " + n + " \"" + shown + "\" of the horizon profile has no " +
                                   parts[k].englishName + "; use FROM-TO:TOP, for example 200-240:35");
            if (!ReadDecimal(parts[k].text, values[k]))
                return Refusal("地平线轮廓的第 " + n + " 项：" + parts[k].name + "“" + part +
                                   "”不是数字（小数用小数点）",
                               "entry " + n + " of the horizon profile: " + parts[k].englishName + " \"" + part +
                                   "\" is not a number (decimals with a point)");
            if (!(values[k] <= parts[k].bound))
                return Refusal("地平线轮廓的第 " + n + " 项：" + parts[k].name + " " + part + " 应在 0 到 " + bound +
                                   " 之间",
                               "entry " + n + " of the horizon profile: " + parts[k].englishName + " " + part +
                                   " must be from 0 to " + bound);
        }
        result.profile.push_back({values[0], values[1], values[2]});
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    result.ok = true;
    return result;
}

std::string HorizonProfileText(const HorizonProfile &profile)
{
    std::string text;
    for (const HorizonObstacle &o : profile) {
        if (!text.empty())
            text += ',';
        text += Shortest(o.from) + "-" + Shortest(o.to) + ":" + Shortest(o.top);
    }
    return text;
}

double ObstacleTopElevation(double height, double distance, double mountHeight)
{
    const double rise = height - mountHeight;
    if (!(rise > 0))
        return 0;
    if (!(distance > 0))
        return 90;
    return std::atan2(rise, distance) / Degree;
}

double ClearanceHeight(double elevation, double distance, double mountHeight)
{
    return mountHeight + distance * std::tan(elevation * Degree);
}

std::string ObstacleWords(const HorizonObstacle &obstacle)
{
    return "从 " + Tenths(obstacle.from) + "° 到 " + Tenths(obstacle.to) + "°、高 " + Tenths(obstacle.top) +
           "° 的遮挡物";
}

std::string HorizonSiteKey(const std::string &city, long double longitude, long double latitude)
{
    if (!city.empty()) {
        std::string key = "city_";
        static const char Hex[] = "0123456789ABCDEF";
        for (unsigned char c : city) {
            key += Hex[c >> 4];
            key += Hex[c & 15];
        }
        return key;
    }
    char text[96];
    // Rounded first, so that -0.00001 and 0 name one site.
    const double x = std::round(double(longitude) * 1e4) / 1e4 + 0.0,
                 y = std::round(double(latitude) * 1e4) / 1e4 + 0.0;
    std::snprintf(text, sizeof text, "site_%.4f_%.4f", x, y);
    return text;
}
