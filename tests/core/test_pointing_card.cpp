// The printed card's texts: which satellites its summary lists and how, its
// site lines, and the choice of a page's satellite by longitude.
#include "app/pointing_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PrintSite SiteAt(const char *longitudeLatitude, const char *city = "")
{
    PrintRequest request;
    request.bySite = true;
    request.site = longitudeLatitude;
    PrintSite site;
    EXPECT_FALSE(ResolvePrintSite(request, LocationTexts{}, site).has_value());
    site.city = city;
    return site;
}

std::vector<PrintRow> Rows(const PrintSite &site, const std::vector<SatelliteEntry> &entries)
{
    return ComputePrintRows(entries, site, {});
}

TEST(PointingCard, SummaryListsOnlySatellitesAboveTheHorizonWithTheTerminalsNumbers)
{
    const PrintSite site = SiteAt("116.4,39.9");
    std::vector<PrintRow> rows = Rows(site, {{"105.5", "东边"}, {"-30", "背面"}, {"134", "西边"}, {"abc", "无数"}});
    rows[2].circular = true;
    const auto table = CardSummaryRows(site, rows, false);
    // The text that is no number counts as 0°E, which is below Beijing's horizon too.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1][0], "东边");
    EXPECT_EQ(table[1][2], rows[0].elevation + "°");
    char bearing[32];
    std::snprintf(bearing, sizeof bearing, "%.2f°", rows[0].bearing);
    EXPECT_EQ(table[1][3], bearing);
    // West of a northern site the feed turns clockwise seen from behind,
    // east of it anticlockwise; a circular satellite needs no turn.
    EXPECT_EQ(table[1][5].rfind("顺时针 ", 0), 0u) << table[1][5];
    EXPECT_EQ(table[2][0], "西边");
    EXPECT_EQ(table[2][5], "圆极化，不用转");
    const auto east = CardSummaryRows(site, Rows(site, {{"134", "西边"}}), false);
    EXPECT_EQ(east[1][5].rfind("逆时针 ", 0), 0u) << east[1][5];

    // With a horizon profile a last column names the hidden ones.
    rows[0].blocked = true;
    const auto hidden = CardSummaryRows(site, rows, true);
    ASSERT_EQ(hidden[0].size(), 7u);
    EXPECT_EQ(hidden[1][6], "被遮挡");
    EXPECT_EQ(hidden[2][6], "");
}

TEST(PointingCard, SiteLinesNameTheCityOrTheCoordinates)
{
    const struct {
        const char *name, *site, *city, *first;
    } cases[] = {
        {"city", "116.4,39.9", "北京", "接收地点：北京（东经 116.40 度，北纬 39.90 度）"},
        {"coordinates only", "-74,-33.5", "", "接收地点：西经 74.00 度，南纬 33.50 度"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = CardSiteLines(SiteAt(c.site, c.city), {2026, 3, 5});
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.first);
        EXPECT_EQ(lines[1], "日期：2026-03-05");
        EXPECT_EQ(lines[2].rfind("磁偏角：", 0), 0u);
    }
    PrintSite expired = SiteAt("116.4,39.9");
    expired.modelCovers = false;
    EXPECT_EQ(CardSiteLines(expired, {2031, 1, 1}).size(), 4u);
}

TEST(PointingCard, SatelliteChosenByLongitudeWithinFiveHundredthsOfADegree)
{
    const PrintSite site = SiteAt("116.4,39.9");
    const std::vector<PrintRow> rows = Rows(site, {{"115.5", "甲"}, {"115.53", "乙"}, {"92.2", "丙"}});
    const struct {
        double longitude;
        int row;
    } cases[] = {{115.5, 0}, {115.52, 1}, {115.58, 1}, {115.59, -1}, {92.15, 2}, {92.26, -1}, {0, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(FindCardSatellite(rows, c.longitude), c.row) << c.longitude;
}

} // namespace
