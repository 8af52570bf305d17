// The magnetic model against NOAA's test values, its years, the poles, and
// the embedded coefficient file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "geomag/magnetic_model.h"
#include "geomag/wmm_coefficients.h"

namespace {

// NOAA's published test values for WMM2025: date, height above the
// ellipsoid (km), geodetic latitude and longitude, then total intensity (nT),
// inclination and declination (degrees) as printed, to 0.1 nT and 0.01°.
struct NoaaPoint {
    double year, height, latitude, longitude, intensity, inclination, declination;
};

constexpr NoaaPoint NoaaPoints[] = {
    {2025.0, 0, 80, 0, 55178.5, 83.21, 1.28},      {2025.0, 0, 0, 120, 41064.3, -14.93, -0.16},
    {2025.0, 0, -80, 240, 54698.2, -72.00, 68.78}, {2025.0, 100, 80, 0, 52964.9, 83.26, 0.85},
    {2025.0, 100, 0, 120, 39032.1, -15.08, -0.15}, {2025.0, 100, -80, 240, 52035.0, -72.19, 68.21},
    {2027.5, 0, 80, 0, 55253.9, 83.24, 2.59},      {2027.5, 0, 0, 120, 41036.9, -14.65, -0.24},
    {2027.5, 0, -80, 240, 54474.2, -71.92, 68.49}, {2027.5, 100, 80, 0, 53034.3, 83.29, 2.16},
    {2027.5, 100, 0, 120, 39007.4, -14.81, -0.23}, {2027.5, 100, -80, 240, 51825.7, -72.10, 67.93},
};

} // namespace

TEST(MagneticModel, MatchesNoaaTestValues)
{
    // The printed angles are rounded to 0.01°, so the model may lie up to
    // 0.005° off them and still agree; 0.01° leaves room for that rounding.
    for (const NoaaPoint &point : NoaaPoints) {
        const MagneticField field = ComputeMagneticField(point.latitude, point.longitude, point.height, point.year);
        SCOPED_TRACE(::testing::Message()
                     << point.year << " h=" << point.height << " lat=" << point.latitude << " lon=" << point.longitude);
        EXPECT_NEAR(field.declination, point.declination, 0.01);
        EXPECT_NEAR(field.inclination, point.inclination, 0.01);
        EXPECT_NEAR(field.totalIntensity, point.intensity, 1.0);
    }
}

TEST(MagneticModel, YearsItVouchesFor)
{
    EXPECT_FALSE(MagneticModelCovers(2024.999));
    EXPECT_TRUE(MagneticModelCovers(2025.0));
    EXPECT_TRUE(MagneticModelCovers(2029.999));
    EXPECT_FALSE(MagneticModelCovers(2030.0));
    EXPECT_FALSE(MagneticModelCovers(std::nan("")));

    // Outside its years the model still answers, carrying the yearly change
    // on: 北京's declination keeps drifting west.
    const MagneticField in2029 = ComputeMagneticField(39.9, 116.4, 0, 2029.5);
    const MagneticField in2032 = ComputeMagneticField(39.9, 116.4, 0, 2032.0);
    EXPECT_TRUE(std::isfinite(in2032.declination));
    EXPECT_LT(in2032.declination, in2029.declination);
    EXPECT_NEAR(in2032.declination, in2029.declination, 1.0);
}

TEST(MagneticModel, FiniteAtThePolesAndTheDateLine)
{
    for (const double latitude : {90.0, -90.0, 89.9999})
        for (const double longitude : {0.0, 180.0, -180.0}) {
            const MagneticField field = ComputeMagneticField(latitude, longitude, 0, 2026.0);
            EXPECT_TRUE(std::isfinite(field.declination)) << latitude << "," << longitude;
            EXPECT_TRUE(std::isfinite(field.inclination));
            EXPECT_GT(field.totalIntensity, 50000);
        }
    const MagneticField east = ComputeMagneticField(30, 180, 0, 2026.0);
    const MagneticField west = ComputeMagneticField(30, -180, 0, 2026.0);
    EXPECT_NEAR(east.declination, west.declination, 1e-9);
}

TEST(MagneticModel, EmbedsTheShippedCoefficientFileUnchanged)
{
    std::ifstream file(QUORVEL_SOURCE_DIR "/geomag/WMM.COF", std::ios::binary);
    const std::string shipped((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(std::string(WmmCofText), shipped);

    const WmmCoefficients &c = EmbeddedWmmCoefficients();
    ASSERT_TRUE(c.valid);
    EXPECT_EQ(c.rows, 90);
    EXPECT_EQ(c.epoch, 2025.0);
    EXPECT_EQ(c.g[1][0], -29351.8);
    EXPECT_EQ(c.hDot[12][12], -0.1);
}

TEST(MagneticModel, CoefficientReaderRejectsBrokenTables)
{
    const std::string header = "    2025.0            WMM-2025        11/13/2024\n";
    std::string full = header;
    for (int n = 1; n <= WmmMaxDegree; ++n)
        for (int m = 0; m <= n; ++m)
            full += std::to_string(n) + " " + std::to_string(m) + " 1.5 -2.5 0.1 -0.1\n";
    EXPECT_TRUE(ParseWmmCoefficients((full + "9999999999\n").c_str()).valid);
    EXPECT_TRUE(ParseWmmCoefficients(full.c_str()).valid) << "the line of nines may be missing";

    const struct {
        const char *what;
        std::string text;
    } broken[] = {
        {"no header", full.substr(header.size())},
        {"a row missing", header + full.substr(full.find('\n', header.size()) + 1)},
        {"a row twice", full + "3 2 1 1 1 1\n"},
        {"degree too high", full + "13 0 1 1 1 1\n"},
        {"order above degree", full + "2 3 1 1 1 1\n"},
        {"a short row", full + "2 1 1 1 1\n"},
        {"a word in a row", full + "2 1 1 x 1 1\n"},
        {"", ""},
    };
    for (const auto &[what, text] : broken)
        EXPECT_FALSE(ParseWmmCoefficients(text.c_str()).valid) << what;
}

TEST(MagneticModel, ABrokenTableGivesNoNumbers)
{
    // Half a table would still sum to a plausible declination; a model over
    // a table that failed to parse answers NaN and vouches for no year.
    std::string half = "    2025.0            WMM-2025        11/13/2024\n";
    for (int n = 1; n <= 6; ++n)
        for (int m = 0; m <= n; ++m)
            half += std::to_string(n) + " " + std::to_string(m) + " -29000 100 1 1\n";
    const WmmCoefficients table = ParseWmmCoefficients(half.c_str());
    ASSERT_FALSE(table.valid);
    const MagneticModel broken(table);
    const MagneticField field = broken.FieldAt(39.9, 116.4, 0, 2026.0);
    EXPECT_TRUE(std::isnan(field.declination));
    EXPECT_TRUE(std::isnan(field.inclination));
    EXPECT_TRUE(std::isnan(field.totalIntensity));
    EXPECT_FALSE(broken.Covers(2026.0));

    // The same steps over the embedded table give the embedded model's answer.
    const MagneticModel whole(EmbeddedWmmCoefficients());
    const MagneticField embedded = ComputeMagneticField(39.9, 116.4, 0, 2026.0);
    EXPECT_EQ(whole.FieldAt(39.9, 116.4, 0, 2026.0).declination, embedded.declination);
    EXPECT_TRUE(whole.Covers(2026.0));
}
