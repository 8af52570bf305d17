// The dish's true bearing, the compass reading and their GBK texts.
#include "angles/compass.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "angles/dish_angles.h"
#include "numeric/x87.h"
#include "numeric/x87_math.h"

namespace {

// GBK words.
constexpr char MagneticWord[] = "\xB4\xC5";                                       // 磁
constexpr char SouthWord[] = "\xC4\xCF";                                          // 南
constexpr char NorthWord[] = "\xB1\xB1";                                          // 北
constexpr char TurnedEast[] = "\xC6\xAB\xB6\xAB";                                 // 偏东
constexpr char TurnedWest[] = "\xC6\xAB\xCE\xF7";                                 // 偏西
constexpr char DueWord[] = "\xD5\xFD";                                            // 正
constexpr char DegreeWord[] = "\xB6\xC8";                                         // 度
constexpr char DegreeSign[] = "\xA1\xE3";                                         // °
constexpr char DeclinationLabel[] = "\xB4\xC5\xC6\xAB\xBD\xC7\xA3\xBA";           // 磁偏角：
constexpr char EastWord[] = "\xB6\xAB";                                           // 东
constexpr char WestWord[] = "\xCE\xF7";                                           // 西
constexpr char Clockwise[] = "\xCB\xB3\xCA\xB1\xD5\xEB";                          // 顺时针
constexpr char AntiClockwise[] = "\xC4\xE6\xCA\xB1\xD5\xEB";                      // 逆时针
constexpr char TurnWord[] = "\xD7\xAA";                                           // 转
constexpr char FromBehind[] = "\xB4\xD3\xCC\xEC\xCF\xDF\xB1\xB3\xBA\xF3\xBF\xB4"; // 从天线背后看
constexpr char FacingOpen[] = "\xA3\xA8\xC3\xE6\xB6\xD4\xCC\xEC\xCF\xDF\xCE\xAA"; // （面对天线为
constexpr char CloseBracket[] = "\xA3\xA9";                                       // ）
constexpr char NoTurn[] = "\xB2\xBB\xD3\xC3\xD7\xAA";                             // 不用转

double Normalised(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360;
    return d == 360 ? 0 : d;
}

} // namespace

DishPointing PointDish(long double satelliteLongitude, long double siteLongitude, long double siteLatitude)
{
    X87Reset();
    DishPointing result;
    result.southernSite = siteLatitude < 0;
    const long double latitude = siteLatitude == 0 ? NearZeroLatitude : siteLatitude;
    const long double d = X87Fence(satelliteLongitude - siteLongitude);
    result.elevation = DishElevation(d, latitude);
    result.azimuth = DishAzimuthAngle(d, latitude);
    result.polarization = DishPolarization(d, latitude);
    // The satellite stands above the equator at its longitude, so the dish
    // looks along the great circle to that point: east of north by
    // atan2(sin d, -sin(latitude) cos d), whatever the distance.
    const long double sinD = SinDegrees(d, true), cosD = CosDegrees(d, true);
    const long double bearing = X87ArcTan2(sinD, -SinDegrees(latitude, true) * cosD) / X87Pi() * 180;
    result.trueBearing = Normalised(double(bearing));
    // From south at a northern site is 180 - bearing, from north at a
    // southern one -bearing, both taken into -180 up to 180.
    long double turned = result.southernSite ? -bearing : 180 - bearing;
    if (turned > 180)
        turned -= 360;
    if (turned <= -180)
        turned += 360;
    result.trueAzimuth = turned;
    return result;
}

int CompassReadingTenths(double trueBearing, double declination)
{
    const double tenths = std::round(Normalised(trueBearing - declination) * 10);
    if (!std::isfinite(tenths))
        return 0;
    return int(tenths) % 3600;
}

void CompassReadingText(int tenths, char *buffer)
{
    std::sprintf(buffer, "%d.%d%s", tenths / 10, tenths % 10, DegreeSign);
}

void MagneticWordsText(int tenths, bool southernSite, char *buffer)
{
    // Turned from the reference direction, in tenths: east positive.
    const int reference = southernSite ? 0 : 1800;
    int turn = tenths - reference;
    if (turn > 1800)
        turn -= 3600;
    if (turn < -1800)
        turn += 3600;
    const char *side = southernSite ? NorthWord : SouthWord;
    if (turn == 0) {
        std::sprintf(buffer, "%s%s%s", MagneticWord, DueWord, side);
        return;
    }
    // From south, turning clockwise goes west; from north it goes east.
    const bool west = southernSite ? turn < 0 : turn > 0;
    const int amount = turn < 0 ? -turn : turn;
    std::sprintf(buffer, "%s%s%s%d.%d%s", MagneticWord, side, west ? TurnedWest : TurnedEast, amount / 10, amount % 10,
                 DegreeWord);
}

void DeclinationText(double declination, char *buffer)
{
    const long tenths = std::isfinite(declination) ? std::lround(std::fabs(declination) * 10) : 0;
    if (tenths == 0) {
        std::sprintf(buffer, "%s0.0 %s", DeclinationLabel, DegreeWord);
        return;
    }
    std::sprintf(buffer, "%s%s %ld.%ld %s", DeclinationLabel, declination < 0 ? WestWord : EastWord, tenths / 10,
                 tenths % 10, DegreeWord);
}

void FeedTurnText(long double polarization, char *buffer)
{
    const long tenths = std::isfinite(double(polarization)) ? std::lround(std::fabs(double(polarization)) * 10) : 0;
    if (tenths == 0) {
        std::strcpy(buffer, NoTurn);
        return;
    }
    // Positive is clockwise facing the dish, so anticlockwise from behind it.
    const bool clockwiseFacing = polarization > 0;
    std::sprintf(buffer, "%s%s%s %ld.%ld %s%s%s%s", FromBehind, clockwiseFacing ? AntiClockwise : Clockwise, TurnWord,
                 tenths / 10, tenths % 10, DegreeWord, FacingOpen, clockwiseFacing ? Clockwise : AntiClockwise,
                 CloseBracket);
}
