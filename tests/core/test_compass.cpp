// The true bearing, the compass reading and the texts, on hand-worked cases.
#include <gtest/gtest.h>

#include <string>

#include "angles/compass.h"
#include "angles/dish_angles.h"
#include "geomag/decimal_year.h"
#include "geomag/magnetic_model.h"

namespace {

std::string Reading(int tenths)
{
    char text[32];
    CompassReadingText(tenths, text);
    return text;
}

std::string Words(int tenths, bool southern)
{
    char text[32];
    MagneticWordsText(tenths, southern, text);
    return text;
}

std::string Declination(double declination)
{
    char text[32];
    DeclinationText(declination, text);
    return text;
}

std::string Feed(long double polarization)
{
    char text[96];
    FeedTurnText(polarization, text);
    return text;
}

} // namespace

TEST(Compass, TrueBearingFollowsTheTablesWords)
{
    // The table's rows for 北京 and Sydney, with the bearing each word means.
    const struct {
        long double site, latitude, satellite;
        double bearing;
        const char *tableWord;
    } cases[] = {
        {116.4L, 39.9L, 105.5L, 196.71, "南偏西16.71度"}, {116.4L, 39.9L, 134, 153.69, "南偏东26.31度"},
        {116.4L, 39.9L, 116.4L, 180.00, "正南"},          {151.2L, -33.87L, 166, 25.36, "北偏东25.36度"},
        {151.2L, -33.87L, 134, 330.95, "北偏西29.05度"},  {151.2L, -33.87L, 151.2L, 0.00, "正北"},
        {100, 0, 105.5L, 90.00, "南偏东90.00度"},
    };
    for (const auto &c : cases) {
        const DishPointing pointing = PointDish(c.satellite, c.site, c.latitude);
        EXPECT_NEAR(pointing.trueBearing, c.bearing, 0.005) << c.tableWord;

        // Same formulas, same bits as the table's texts.
        EXPECT_STREQ(ComputeDishAngles(c.satellite, c.site, c.latitude).azimuth, c.tableWord);
    }
    const DishPointing beijing = PointDish(105.5L, 116.4L, 39.9L);
    EXPECT_NEAR(double(beijing.elevation), 42.48, 0.005);
    EXPECT_NEAR(double(beijing.polarization), -12.74, 0.005);
}

// Beyond 90 degrees of longitude the table's formula names the other side of
// the sky; the true bearing does not. Each pair straddles the gap, and the
// words of the true bearing count from south (north at a southern site) as
// the table does, past 90 where they must.
TEST(Compass, TrueBearingAcrossTheNinetyDegreeGap)
{
    const struct {
        const char *name;
        long double site, latitude, satellite;
        double bearing;
        const char *words;
    } cases[] = {
        {"乌鲁木齐, 国际18号", 87.6L, 43.8L, 180, 88.34, "南偏东91.66度"},
        {"乌鲁木齐, 89.4 east", 87.6L, 43.8L, 177, 90.42, "南偏东89.58度"},
        {"乌鲁木齐, 90.4 east", 87.6L, 43.8L, 178, 89.72, "南偏东90.28度"},
        {"乌鲁木齐, 92.6 west", 87.6L, 43.8L, -5, 271.80, "南偏西91.80度"},
        {"Sydney, 108.8 east", 151.2L, -33.87L, -100, 100.74, "北偏东100.74度"},
        {"Sydney, 111.2 west", 151.2L, -33.87L, 40, 257.80, "北偏西102.20度"},
        {"New York, 179.5 east", -74, 40.7L, 105.5L, 0.77, "南偏东179.23度"},
        {"equator, 95 east", 100, 0, 195, 90.00, "南偏东90.00度"},
        {"equator, 5.5 east", 100, 0, 105.5L, 90.00, "南偏东90.00度"},
    };
    for (const auto &c : cases) {
        const DishPointing pointing = PointDish(c.satellite, c.site, c.latitude);
        EXPECT_NEAR(pointing.trueBearing, c.bearing, 0.005) << c.name;
        char words[50];
        AzimuthText(pointing.trueAzimuth, pointing.southernSite, words);
        EXPECT_STREQ(words, c.words) << c.name;
    }
}

TEST(Compass, ReadingIsTrueBearingLessDeclination)
{
    const struct {
        double bearing, declination;
        bool southern;
        const char *reading, *words;
    } cases[] = {
        // 北京, a satellite due south, magnetic north 7.6° west of true north.
        {180.0, -7.6, false, "187.6°", "磁南偏西7.6度"},
        {196.71, -7.6, false, "204.3°", "磁南偏西24.3度"},
        {160.0, 3.0, false, "157.0°", "磁南偏东23.0度"},
        {187.6, 7.6, false, "180.0°", "磁正南"},
        {2.0, 5.0, false, "357.0°", "磁南偏西177.0度"},
        {359.98, 0.0, false, "0.0°", "磁南偏东180.0度"},
        {25.36, 12.5, true, "12.9°", "磁北偏东12.9度"},
        {330.0, -5.0, true, "335.0°", "磁北偏西25.0度"},
        {3.0, 3.0, true, "0.0°", "磁正北"},
    };
    for (const auto &c : cases) {
        const int tenths = CompassReadingTenths(c.bearing, c.declination);
        EXPECT_EQ(Reading(tenths), c.reading) << c.bearing << " " << c.declination;
        EXPECT_EQ(Words(tenths, c.southern), c.words) << c.bearing << " " << c.declination;
    }
}

TEST(Compass, DeclinationAndFeedTexts)
{
    EXPECT_EQ(Declination(-7.6), "磁偏角：西 7.6 度");
    EXPECT_EQ(Declination(-7.55), "磁偏角：西 7.6 度");
    EXPECT_EQ(Declination(2.51), "磁偏角：东 2.5 度");
    EXPECT_EQ(Declination(0.04), "磁偏角：0.0 度");
    EXPECT_EQ(Declination(-0.04), "磁偏角：0.0 度");

    // Facing the dish -12.74 is anticlockwise, so clockwise from behind it;
    // the line names both.
    EXPECT_EQ(Feed(-12.74L), "从天线背后看顺时针转 12.7 度（面对天线为逆时针）");
    EXPECT_EQ(Feed(19.88L), "从天线背后看逆时针转 19.9 度（面对天线为顺时针）");
    EXPECT_EQ(Feed(0.0L), "不用转");
    EXPECT_EQ(Feed(-0.04L), "不用转");
}

TEST(Compass, BeijingToday)
{
    // The model's declination for 北京 in December 2026: 7.6° west, so a
    // satellite due south reads 187.6 on the compass.
    const double year = DecimalYear(2026, 12, 21);
    EXPECT_NEAR(year, 2026 + 354.0 / 365, 1e-12);
    EXPECT_EQ(DecimalYear(2024, 2, 29), 2024 + 59.0 / 366);
    EXPECT_EQ(DecimalYear(2024, 3, 1), 2024 + 60.0 / 366);
    EXPECT_EQ(DecimalYear(2026, 1, 1), 2026.0);
    const MagneticField field = ComputeMagneticField(39.9, 116.4, 0, year);
    EXPECT_EQ(Declination(field.declination), "磁偏角：西 7.6 度");
    EXPECT_EQ(Reading(CompassReadingTenths(180.0, field.declination)), "187.6°");
}
