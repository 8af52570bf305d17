// The city search on a small City table: the index, the pinyin readings,
// the suggestion list, and the places meant by qualified or shortened names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/city_completer.h"
#include "app/city_index.h"
#include "app/pinyin_table.h"
#include "app/place_resolution.h"

#include <string>
#include <vector>

namespace {

// Province and city keys as the shipped file has them, a namesake pair
// (朝阳区 in 北京 and in 长春), and keys of the user's own (an ASCII name and
// a name given twice, whose first value counts).
const std::string Cities = "[Location]\r\nCity=北京\r\n"
                           "[City]\r\n"
                           "北京=116.42,39.92\r\n"
                           "北京市=116.42,39.92\r\n"
                           "西城区=116.37,39.92\r\n"
                           "西城=116.37,39.92\r\n"
                           "北京朝阳区=116.49,39.92\r\n"
                           "海淀区=116.31,39.96\r\n"
                           "上海=121.49,31.22\r\n"
                           "浦东新区=121.57,31.25\r\n"
                           "浦东=121.57,31.25\r\n"
                           "长春=125.29,43.83\r\n"
                           "长春朝阳区=125.29,43.83\r\n"
                           "朝阳=120.45,41.57\r\n"
                           "南京=118.78,32.04\r\n"
                           "东京湾=139.8,35.5\r\n"
                           "[Satellite]\r\n1=100.5,亚洲2号\r\n"
                           "[City]\r\n"
                           "Paris=2.35,48.86\r\n"
                           "南京=1,1\r\n"
                           "空值=\r\n";

std::vector<std::string> Names(const CityIndex &index, const std::vector<CityMatch> &matches)
{
    std::vector<std::string> names;
    for (const CityMatch &m : matches)
        names.emplace_back(index.Name(m.key));
    return names;
}

std::vector<std::string> Names(const CityIndex &index, const std::vector<int> &keys)
{
    std::vector<std::string> names;
    for (int key : keys)
        names.emplace_back(index.Name(key));
    return names;
}

using List = std::vector<std::string>;

TEST(CityIndex, ReadsEveryCityBlockOnceAndSkipsUnusableEntries)
{
    const CityIndex index(Cities);
    EXPECT_EQ(index.Size(), 15);
    EXPECT_EQ(index.Name(index.Size() - 1), "Paris");
    EXPECT_EQ(index.Find("paris"), index.Size() - 1);
    EXPECT_EQ(index.Find("空值"), -1);
    // The second 南京 (at 1,1) is never read: 南京 stays near 上海.
    EXPECT_LT(index.Distance(index.Find("南京"), index.Find("上海")), 5);
    EXPECT_EQ(index.Find("亚洲2号"), -1);
}

TEST(CityIndex, ReadsAUtf8File)
{
    const std::string utf8 = "[City]\n\xE5\x8C\x97\xE4\xBA\xAC=116.42,39.92\n"; // 北京
    const CityIndex index(utf8);
    ASSERT_EQ(index.Size(), 1);
    EXPECT_EQ(index.Name(0), "北京");
}

TEST(PinyinTable, KnowsTheReadingsOfPolyphonesInPlaceNames)
{
    auto readings = [](const std::string &gbk) {
        unsigned count = 0;
        const unsigned short *ids = pinyin::SetReadings(
            pinyin::ReadingSet(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1])), count);
        List out;
        for (unsigned i = 0; i < count; ++i)
            out.emplace_back(pinyin::Syllable(ids[i]));
        return out;
    };
    EXPECT_EQ(readings("北")[0], "bei");
    EXPECT_THAT(readings("长"), ::testing::Contains("chang"));
    EXPECT_THAT(readings("厦"), ::testing::Contains("xia"));
    EXPECT_THAT(readings("绿"), ::testing::Contains("lv"));
}

TEST(CityCompletion, ListsBeginningThenInsideThenPinyinThenQualified)
{
    const CityIndex index(Cities);
    struct Case {
        std::string typed;
        List expected;
    } cases[] = {
        {"北京", {"北京", "北京市", "北京朝阳区"}},
        {"京", {"北京", "北京市", "北京朝阳区", "南京", "东京湾"}},
        {"朝阳", {"朝阳", "北京朝阳区", "长春朝阳区"}},
        {"beijing", {"北京", "北京市", "北京朝阳区"}},
        {"BJ", {"北京", "北京市", "北京朝阳区"}},
        {"bjcy", {"北京朝阳区"}},
        {"changc", {"长春", "长春朝阳区"}},
        {"chc", {"长春", "长春朝阳区"}},
        {"pa", {"Paris"}},
        {"ar", {"Paris"}},
        {"北京西城区", {"西城区"}},
        {"上海浦东新区", {"浦东新区"}},
        {"海淀", {"海淀区"}},
        {"xyz", {}},
    };
    for (const Case &c : cases) {
        CityCompleter completer(index);
        EXPECT_EQ(Names(index, completer.Complete(c.typed)), c.expected) << c.typed;
    }
}

TEST(CityCompletion, TypingOnGivesTheSameListAsTypingAtOnce)
{
    const CityIndex index(Cities);
    CityCompleter typing(index);
    const std::string word = "changchun";
    for (std::size_t n = 1; n <= word.size(); ++n) {
        CityCompleter fresh(index);
        const std::string prefix = word.substr(0, n);
        EXPECT_EQ(Names(index, typing.Complete(prefix)), Names(index, fresh.Complete(prefix))) << prefix;
    }
    // Deleting a character and typing another start over from the full table.
    EXPECT_EQ(Names(index, typing.Complete("b")), (List{"北京", "北京市", "北京朝阳区"}));
    EXPECT_EQ(Names(index, typing.Complete("")), List{});
}

TEST(CityCompletion, PinyinNeverMatchesInsideADoubleByteCharacter)
{
    // 碼 (B4 61) ends in the byte of "a"; it must be found by its pinyin only.
    const CityIndex index("[City]\r\n\xB4\x61=1,1\r\n");
    CityCompleter completer(index);
    EXPECT_TRUE(completer.Complete("a").empty());
    EXPECT_EQ(completer.Complete("m").size(), 1u);
}

TEST(ResolvePlace, FindsOnePlaceOrOffersTheCandidates)
{
    const CityIndex index(Cities);
    struct Case {
        std::string typed;
        List places;
    } cases[] = {
        {"北京西城区", {"西城区"}},
        {"北京市西城区", {"西城区"}},
        {"上海浦东新区", {"浦东新区"}},
        {"上海浦东", {"浦东"}},
        {"北京朝阳", {"北京朝阳区"}},
        {"朝阳区", {"朝阳", "北京朝阳区", "长春朝阳区"}},
        {"海淀", {"海淀区"}},
        // A qualifier far from the place does not fit it.
        {"上海西城区", {}},
        {"不存在", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Names(index, ResolvePlace(index, c.typed).places), c.places) << c.typed;

    // Where only one city has a 朝阳区, the bare name finds it.
    const CityIndex one("[City]\r\n北京=116.42,39.92\r\n北京朝阳区=116.49,39.92\r\n");
    EXPECT_EQ(Names(one, ResolvePlace(one, "朝阳区").places), List{"北京朝阳区"});

    // Keys of one place count as one place.
    const PlaceResolution beijing = ResolvePlace(index, "北京");
    EXPECT_EQ(Names(index, beijing.places), List{"北京"});
}

} // namespace
