// The horizon profile of a site: the obstacles around it (buildings, trees,
// hills), each a range of true bearings with the elevation of its top, and
// which satellites they hide. Also the profile's text form, the top elevation
// of a measured obstacle and the clearance in front of the dish.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One obstacle: the bearings (degrees clockwise from true north, 0 to 360)
// from `from` clockwise to `to`, through north when `from` is the larger,
// and the elevation of its top (degrees, 0 to 90).
struct HorizonObstacle {
    double from = 0, to = 0, top = 0;
    bool operator==(const HorizonObstacle &) const = default;
};
using HorizonProfile = std::vector<HorizonObstacle>;

// Whether the true bearing lies in the range, ends included. 0 and 360 are
// the same bearing.
bool BearingInRange(double bearing, double from, double to);

// The first obstacle of the profile that hides a satellite at this true
// bearing and elevation, or -1. A satellite is hidden when it is above the
// horizon (elevation 0 or more), its bearing lies in an obstacle's range and
// its elevation is at or below that obstacle's top; one below the horizon is
// never hidden, it is not received at all.
int HidingObstacle(const HorizonProfile &profile, double bearing, double elevation);

// The profile as text: FROM-TO:TOP for each obstacle, joined by commas
// ("200-240:35,300-20:12.5"), decimals with a point. Parsing gives the
// profile or the reason why not, in GBK Chinese and in English. An empty
// text, an empty entry (a stray or trailing comma), a missing part, a text
// that is no number or a number out of range is refused; spaces around the
// parts are allowed.
struct HorizonParse {
    bool ok = false;
    HorizonProfile profile;
    std::string reason;        // GBK
    std::string englishReason; // ASCII
};
HorizonParse ParseHorizonProfile(std::string_view text);
// The text of a profile, each number in its shortest form that reads back
// as the same double; empty for an empty profile.
std::string HorizonProfileText(const HorizonProfile &profile);

// The elevation of an obstacle's top (degrees, 0 to 90) from its height and
// its horizontal distance from the dish (metres), both from the obstacle's
// foot: the dish stands mountHeight metres above it. An obstacle whose top is
// not above the dish gives 0; a distance of zero or less gives 90 when the
// top is above the dish.
double ObstacleTopElevation(double height, double distance, double mountHeight);
// How high above its foot an obstacle may be at this horizontal distance
// along the dish's bearing without touching the line to a satellite at this
// elevation, for a dish mountHeight metres above the obstacle's foot.
double ClearanceHeight(double elevation, double distance, double mountHeight);
// The distances (metres) the pointing view gives the clearance for.
inline constexpr double ClearanceDistances[] = {5, 10, 20, 50};

// The obstacle in words (GBK), as the table's tip and the pointing view name
// it in a sentence: "从 200.0° 到 240.0°、高 35.0° 的遮挡物".
std::string ObstacleWords(const HorizonObstacle &obstacle);

// The name under which a site's profile is kept in the user's settings: the
// city's key of the data file (GBK) when the site is a city, otherwise the
// coordinates to four decimals. Plain ASCII, no slash, so any settings store
// takes it as one key: "city_B1B1BEA9", "site_116.4000_39.9000".
std::string HorizonSiteKey(const std::string &city, long double longitude, long double latitude);
