// The window's City index of the data file: read once, and again when the
// file changes.
#include "tests/gui/gui_support.h"

#include "ui/current_city_index.h"

#include <string>

namespace {

const std::string Cities = "[City]\r\n北京=116.42,39.92\r\n上海=121.49,31.22\r\n";

TEST(CurrentCityIndex, ReadsTheDataFileOnceAndAgainWhenItChanges)
{
    TemporaryDirectory directory;
    WriteFile("Satellite.ini", Cities);
    const int before = CityIndexLoads();
    EXPECT_EQ(CurrentCityIndex().Size(), 2);
    EXPECT_EQ(CurrentCityIndex().Size(), 2);
    EXPECT_EQ(CityIndexLoads(), before + 1);
    WriteFile("Satellite.ini", "[City]\r\n我家=1,2\r\n");
    EXPECT_EQ(CurrentCityIndex().Size(), 1);
    EXPECT_EQ(CityIndexLoads(), before + 2);
}

} // namespace
