// The horizon profile: which satellites it hides, its text form and the
// reasons a text is refused, measured obstacles and the clearance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/horizon_profile.h"

TEST(HorizonProfile, HidesWhatLiesInARangeAtOrBelowItsTop)
{
    const struct {
        const char *what;
        HorizonObstacle obstacle;
        double bearing, elevation;
        bool hidden;
    } cases[] = {
        {"inside", {200, 240, 35}, 220, 30, true},
        {"above the top", {200, 240, 35}, 220, 35.01, false},
        {"top equal to the elevation", {200, 240, 35}, 220, 35, true},
        {"first end", {200, 240, 35}, 200, 10, true},
        {"last end", {200, 240, 35}, 240, 10, true},
        {"just outside the first end", {200, 240, 35}, 199.99, 10, false},
        {"just outside the last end", {200, 240, 35}, 240.01, 10, false},
        {"through north, east of it", {300, 20, 15}, 10, 5, true},
        {"through north, west of it", {300, 20, 15}, 310, 5, true},
        {"through north, at north", {300, 20, 15}, 0, 5, true},
        {"through north, the far side", {300, 20, 15}, 180, 5, false},
        {"through north, between the ends", {300, 20, 15}, 100, 5, false},
        {"ending at 360 takes north", {350, 360, 15}, 0, 5, true},
        {"starting at 360 takes north", {360, 10, 15}, 0, 5, true},
        {"starting at 0 takes a bearing of 360", {0, 10, 15}, 360, 5, true},
        {"the whole circle", {0, 360, 15}, 123, 5, true},
        {"one bearing", {180, 180, 15}, 180, 5, true},
        {"one bearing, beside it", {180, 180, 15}, 180.5, 5, false},
        {"on the horizon, top 0", {100, 120, 0}, 110, 0, true},
        {"below the horizon is never hidden", {100, 120, 30}, 110, -0.01, false},
        {"far below the horizon", {0, 360, 90}, 110, -40, false},
        {"no number", {0, 360, 90}, NAN, 10, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HidingObstacle({c.obstacle}, c.bearing, c.elevation) == 0, c.hidden) << c.what;
        // A profile whose other obstacle hides nothing here gives the same.
        const HorizonProfile two{{30, 40, 5}, c.obstacle};
        EXPECT_EQ(HidingObstacle(two, c.bearing, c.elevation), c.hidden ? 1 : -1) << c.what;
    }
}

TEST(HorizonProfile, TheFirstObstacleThatHidesIsNamed)
{
    const HorizonProfile profile{{100, 200, 10}, {150, 250, 40}, {160, 170, 60}};
    EXPECT_EQ(HidingObstacle(profile, 160, 5), 0);
    EXPECT_EQ(HidingObstacle(profile, 160, 30), 1);
    EXPECT_EQ(HidingObstacle(profile, 165, 50), 2);
    EXPECT_EQ(HidingObstacle(profile, 165, 61), -1);
    EXPECT_EQ(HidingObstacle({}, 165, 1), -1);
    EXPECT_EQ(ObstacleWords(profile[0]), "从 100.0° 到 200.0°、高 10.0° 的遮挡物");
}

TEST(HorizonProfile, TextReadsBackAsTheSameProfile)
{
    const HorizonParse parsed = ParseHorizonProfile(" 200-240:35, 300-20:12.5 ,0-360:0,45.25-45.75:89.9");
    ASSERT_TRUE(parsed.ok) << parsed.englishReason;
    const HorizonProfile expected{{200, 240, 35}, {300, 20, 12.5}, {0, 360, 0}, {45.25, 45.75, 89.9}};
    EXPECT_EQ(parsed.profile, expected);
    EXPECT_EQ(HorizonProfileText(expected), "200-240:35,300-20:12.5,0-360:0,45.25-45.75:89.9");

    // Numbers of a drag keep every bit through their text.
    const HorizonProfile odd{{0.1 + 0.2, 359.99999999999994, 1.0 / 3}, {7.7e-13, 5e-324, 1e-7}};
    const HorizonParse again = ParseHorizonProfile(HorizonProfileText(odd));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.profile, odd);
    EXPECT_EQ(HorizonProfileText({}), "");
}

TEST(HorizonProfile, MalformedTextsAreRefusedWithTheirReason)
{
    const struct {
        const char *text, *reason;
    } cases[] = {
        {"", "the horizon profile is empty; use FROM-TO:TOP, for example 200-240:35"},
        {"  ", "the horizon profile is empty; use FROM-TO:TOP, for example 200-240:35"},
        {"200-240:35,", "entry 2 of the horizon profile is empty (a stray comma?)"},
        {",200-240:35", "entry 1 of the horizon profile is empty (a stray comma?)"},
        {"200-240:35,,10-20:5", "entry 2 of the horizon profile is empty (a stray comma?)"},
        {"200-240", "entry 1 \"200-240\" of the horizon profile has a part missing; use FROM-TO:TOP, for example "
                    "200-240:35"},
        {"200:35", "entry 1 \"200:35\" of the horizon profile has a part missing; use FROM-TO:TOP, for example "
                   "200-240:35"},
        {"200-240:", "entry 1 \"200-240:\" of the horizon profile has no TOP; use FROM-TO:TOP, for example 200-240:35"},
        {"-240:35", "entry 1 \"-240:35\" of the horizon profile has no FROM; use FROM-TO:TOP, for example 200-240:35"},
        {"200-:35", "entry 1 \"200-:35\" of the horizon profile has no TO; use FROM-TO:TOP, for example 200-240:35"},
        {"200-240:3x", "entry 1 of the horizon profile: TOP \"3x\" is not a number (decimals with a point)"},
        {"200,5-240:35", "entry 1 \"200\" of the horizon profile has a part missing; use FROM-TO:TOP, for example "
                         "200-240:35"},
        {"10-20:5,200-240:35:1",
         "entry 2 of the horizon profile: TOP \"35:1\" is not a number (decimals with a point)"},
        {"1-2-3:4", "entry 1 of the horizon profile: TO \"2-3\" is not a number (decimals with a point)"},
        {"1e2-200:4", "entry 1 of the horizon profile: FROM \"1e2\" is not a number (decimals with a point)"},
        {"1.2.3-200:4", "entry 1 of the horizon profile: FROM \"1.2.3\" is not a number (decimals with a point)"},
        {".-200:4", "entry 1 of the horizon profile: FROM \".\" is not a number (decimals with a point)"},
        {"361-20:5", "entry 1 of the horizon profile: FROM 361 must be from 0 to 360"},
        {"10-360.5:5", "entry 1 of the horizon profile: TO 360.5 must be from 0 to 360"},
        {"10-20:90.01", "entry 1 of the horizon profile: TOP 90.01 must be from 0 to 90"},
        {"10-20:5,30-40:-1", "entry 2 of the horizon profile: TOP \"-1\" is not a number (decimals with a point)"},
    };
    for (const auto &c : cases) {
        const HorizonParse parsed = ParseHorizonProfile(c.text);
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.englishReason, c.reason) << c.text;
        EXPECT_FALSE(parsed.reason.empty()) << c.text;
        EXPECT_TRUE(parsed.profile.empty()) << c.text;
    }
    EXPECT_EQ(ParseHorizonProfile("10-20:95").reason, "地平线轮廓的第 1 项：顶部仰角 95 应在 0 到 90 之间");
    // The edges of the ranges are numbers like any other.
    EXPECT_TRUE(ParseHorizonProfile("0-360:90,360-0:0,.5-7.:1").ok);
}

TEST(HorizonProfile, MeasuredObstaclesAndTheClearanceAgree)
{
    const struct {
        const char *what;
        double height, distance, mount, top;
    } cases[] = {
        {"as high as it is far", 10, 10, 0, 45},
        {"a building 20 m high 34.64 m away", 20, 20 * std::sqrt(3.0), 0, 30},
        {"the dish on a 5 m roof", 15, 10, 5, 45},
        {"no higher than the dish", 5, 10, 5, 0},
        {"lower than the dish", 3, 10, 5, 0},
        {"right over the dish", 10, 0, 0, 90},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ObstacleTopElevation(c.height, c.distance, c.mount), c.top, 1e-9) << c.what;

    // An obstacle as high as the clearance allows has its top on the line to
    // the satellite: it hides it, a little lower does not.
    for (double distance : ClearanceDistances) {
        const double allowed = ClearanceHeight(37.5, distance, 2);
        const double top = ObstacleTopElevation(allowed, distance, 2);
        EXPECT_NEAR(top, 37.5, 1e-9) << distance;
        EXPECT_LT(ObstacleTopElevation(allowed - 0.01, distance, 2), 37.5) << distance;
    }
    EXPECT_NEAR(ClearanceHeight(45, 20, 0), 20, 1e-9);
    EXPECT_NEAR(ClearanceHeight(30, 50, 1.5), 1.5 + 50 / std::sqrt(3.0), 1e-9);
}

TEST(HorizonProfile, SitesAreNamedByCityOrByCoordinates)
{
    EXPECT_EQ(HorizonSiteKey("北京", 116.4L, 39.9L), "city_B1B1BEA9");
    EXPECT_EQ(HorizonSiteKey("", 116.4L, 39.9L), "site_116.4000_39.9000");
    EXPECT_EQ(HorizonSiteKey("", -0.00001L, -33.87L), "site_0.0000_-33.8700");
    EXPECT_EQ(HorizonSiteKey("", 116.40001L, 39.9L), HorizonSiteKey("", 116.4L, 39.9L));
    EXPECT_NE(HorizonSiteKey("", 116.4001L, 39.9L), HorizonSiteKey("", 116.4L, 39.9L));
}
