#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datafile/datafile.h"
#include "datafile_fixture.h"

namespace {

// The example file of a user, with the given line ending.
std::string ExampleFile(const std::string &eol)
{
    std::string lines[] = {"[Location]",  "City=北京",       "X=116.40",         "Y=39.90",           "",
                           "[Satellite]", "1=105.5,卫星甲",  "2=100.5 , 卫星乙", "3=-30,卫星丙,备用", "",
                           "[City]",      "北京=116.4,39.9", "上海=121.4, 31.2"};
    std::string file;
    for (const std::string &line : lines)
        file += line + eol;
    return file;
}

std::string Join(const std::vector<std::string> &lines, const std::string &eol)
{
    std::string out;
    for (const std::string &line : lines)
        out += line + eol;
    return out;
}

void ExpectEntries(const std::vector<SatelliteEntry> &got, const std::vector<std::pair<std::string, std::string>> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].longitude, want[i].first) << "entry " << i;
        EXPECT_EQ(got[i].name, want[i].second) << "entry " << i;
    }
}

} // namespace

// The whole round of a run on the example file: load, two lookups, and a
// save of the rows sorted by longitude, in CR LF and in LF files alike.
TEST_F(DataFileTest, ExampleFileLoadsLooksUpAndSavesInItsOwnLineEndings)
{
    for (const std::string eol : {"\r\n", "\n"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CR LF");
        Put("Satellite.ini", ExampleFile(eol));
        std::vector<SatelliteEntry> rows = LoadDataFile(Location);
        EXPECT_STREQ(Location.city, "北京");
        EXPECT_STREQ(Location.longitude, "116.40");
        EXPECT_STREQ(Location.latitude, "39.90");
        ExpectEntries(rows, {{"105.5", "卫星甲"}, {"100.5 ", " 卫星乙"}, {"-30", "卫星丙,备用"}});

        EXPECT_FALSE(ReadCityCoordinates("广州", Location));
        EXPECT_STREQ(Location.longitude, "116.40");
        EXPECT_STREQ(Location.latitude, "39.90");
        EXPECT_TRUE(ReadCityCoordinates("上海", Location));
        EXPECT_STREQ(Location.longitude, "121.4");
        EXPECT_STREQ(Location.latitude, "31.2");

        SetLocation("北京", "116.40", "39.90");
        ASSERT_TRUE(SaveDataFile(Location, {rows[2], rows[1], rows[0]}));
        EXPECT_EQ(Slurp("Satellite.ini"),
                  Join({"[Location]", "City=北京", "X=116.40", "Y=39.90", "", "[Satellite]", "1=-30,卫星丙,备用",
                        "2=100.5 , 卫星乙", "3=105.5,卫星甲", "", "[City]", "北京=116.4,39.9", "上海=121.4, 31.2"},
                       eol));
    }
}

TEST_F(DataFileTest, SatelliteListFollowsTheKeyNumbers)
{
    const std::string long_value(200, '7');
    // 187 bytes: one ASCII byte, then two-byte characters, so that a cut at
    // 126 bytes would split one; and the same with four-byte characters.
    std::string pairs = "x", quads = "x";
    for (int i = 0; i < 93; ++i)
        pairs += "星";
    for (int i = 0; i < 32; ++i)
        quads += "\x81\x30\x81\x30";
    struct Case {
        const char *what;
        std::string section;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"a gap does not end the list", "1=1,a\n2=2,b\n4=4,d\n", {{"1", "a"}, {"2", "b"}, {"4", "d"}}},
        {"an empty value is no entry", "1=1,a\n2=2,b\n3=\n4=4,d\n", {{"1", "a"}, {"2", "b"}, {"4", "d"}}},
        {"numbers, not lines, give the order", "3=3,c\n1=1,a\n2=2,b\n", {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
        {"numbers compare by value, not as text",
         "10=10,j\n9=9,i\n100=100,k\n",
         {{"9", "i"}, {"10", "j"}, {"100", "k"}}},
        {"other key names are not read", "01=0,z\nx=9,y\n0=0,q\n+2=2,p\n1=1,a\n", {{"1", "a"}}},
        {"keys go on past 9",
         "1=1\n2=2\n3=3\n4=4\n5=5\n6=6\n7=7\n8=8\n9=9\n10=10\n11=11\n",
         {{"1", ""},
          {"2", ""},
          {"3", ""},
          {"4", ""},
          {"5", ""},
          {"6", ""},
          {"7", ""},
          {"8", ""},
          {"9", ""},
          {"10", ""},
          {"11", ""}}},
        {"blanks around the value are not part of it", "1 =  105.5 , 甲 \n", {{"105.5 ", " 甲"}}},
        {"entries of the same number keep their file order",
         "1=1,a\n2=2,b\n1=9,z\n2=9,y\n3=3,c\n",
         {{"1", "a"}, {"9", "z"}, {"2", "b"}, {"9", "y"}, {"3", "c"}}},
        {"keys in order, then out of order",
         "1=1,a\n3=3,c\n2=2,b\n4=4,d\n",
         {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}}},
        {"each text is shown cut to 126 bytes",
         "1=" + long_value + "," + long_value + "\n",
         {{long_value.substr(0, 126), long_value.substr(0, 126)}}},
        {"the cut splits no two-byte character", "1=1," + pairs + "\n", {{"1", pairs.substr(0, 125)}}},
        {"the cut splits no four-byte character", "1=1," + quads + "\n", {{"1", quads.substr(0, 125)}}},
        {"a zero byte ends the value", std::string("1=5,a\0b\n2=", 10) + std::string("\0,x\n", 4), {{"5", "a"}}},
        {"another section with the same name adds to it",
         "1=1,a\n[City]\nx=1,2\n[satellite]\n2=2,b\n",
         {{"1", "a"}, {"2", "b"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put("Satellite.ini", "[Satellite]\n" + c.section);
        ExpectEntries(LoadDataFile(Location), c.entries);
    }
}

// Whatever the list was loaded from, the save writes it as keys 1 to n where
// the first of the old entries stood; the section's other lines stay where
// they were, and nothing loaded is lost.
TEST_F(DataFileTest, SaveRenumbersTheListAndKeepsTheSectionsOtherLines)
{
    struct Case {
        const char *what;
        std::string before, after;
    } cases[] = {
        {"an entry after a gap, and a note", "1=1,a\n2=2,b\n4=110.5,Sat D after gap\nnote=hand kept\n",
         "1=1,a\n2=2,b\n3=110.5,Sat D after gap\nnote=hand kept\n"},
        {"lines that are no entries, before, between and after", "; mine\nnote=x\n2=2,b\n3=\n01=z\n7=7,g\n# end\n",
         "; mine\nnote=x\n1=2,b\n2=7,g\n3=\n01=z\n# end\n"},
        {"entries out of order and repeated", "2=2,b\n1=1,a\nx=y\n1=9,z\n", "1=1,a\n2=9,z\n3=2,b\nx=y\n"},
        {"two blocks of the section", "5=5,e\n[City]\nA=1,2\n[Satellite]\nn=m\n1=1,a\n",
         "1=1,a\n2=5,e\n[City]\nA=1,2\n[Satellite]\nn=m\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put("Satellite.ini", "[Location]\nCity=0\nX=0\nY=0\n[Satellite]\n" + c.before);
        const std::vector<SatelliteEntry> rows = LoadDataFile(Location);
        ASSERT_TRUE(SaveDataFile(Location, rows));
        EXPECT_EQ(Slurp("Satellite.ini"), "[Location]\nCity=0\nX=0\nY=0\n[Satellite]\n" + c.after);
        ExpectEntries(LoadDataFile(Location), [&] {
            std::vector<std::pair<std::string, std::string>> same;
            for (const SatelliteEntry &row : rows)
                same.emplace_back(row.longitude, row.name);
            return same;
        }());
    }
}

// An entry longer than its cell is shown cut, and written back byte for byte
// as long as its row shows the cut texts, wherever the row has moved to; a
// row the user changed is written as it stands.
TEST_F(DataFileTest, LongEntriesAreWrittenBackWhole)
{
    std::string name = "长";
    for (int i = 0; i < 90; ++i)
        name += i % 2 ? "星" : "卫";
    const std::string a = "100.5," + name + "甲", b = "100.5," + name + "乙"; // alike up to the cut
    const std::string longitude(130, '1');
    const std::string c = longitude + ",丙";
    Put("Satellite.ini", "[Satellite]\r\n1=" + a + "\r\n2=" + b + "\r\n3=" + c + "\r\n4=5,short\r\n");
    std::vector<SatelliteEntry> rows = LoadDataFile(Location);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, name.substr(0, 126));
    EXPECT_EQ(rows[1].name, rows[0].name);
    EXPECT_EQ(rows[2].longitude, longitude.substr(0, 126));
    EXPECT_EQ(rows[2].name, "丙");

    // Sorted the other way round, with the short one edited.
    rows[3].name = "edited";
    ASSERT_TRUE(SaveDataFile(Location, {rows[3], rows[2], rows[0], rows[1]}));
    const std::string satellites = "[Satellite]\r\n1=5,edited\r\n2=" + c + "\r\n3=" + a + "\r\n4=" + b + "\r\n";
    EXPECT_EQ(Slurp("Satellite.ini").substr(0, satellites.size()), satellites);

    // A long row the user changed is his; the others are still kept whole.
    // (Rows that show the same cut texts, as a and b do, take the whole
    // entries in file order: nothing else tells them apart.)
    rows = LoadDataFile(Location);
    rows[1].longitude = "2";
    ASSERT_TRUE(SaveDataFile(Location, rows));
    const std::string changed = "[Satellite]\r\n1=5,edited\r\n2=2,丙\r\n3=" + a + "\r\n4=" + b + "\r\n";
    EXPECT_EQ(Slurp("Satellite.ini").substr(0, changed.size()), changed);
}

TEST_F(DataFileTest, LocationTextsAndTheirDefaults)
{
    struct Case {
        const char *what;
        std::string file;
        const char *city, *x, *y;
    } cases[] = {
        {"no file", "", "0", "0", "0"},
        {"a missing key gives 0 for that key only", "[Location]\nCity=上海\nY=31.2\n", "上海", "0", "31.2"},
        {"an empty value is empty", "[Location]\nCity=\nX=1\nY=2\n", "", "1", "2"},
        {"names in any letter case", "[LOCATION]\ncity=A\nx=1\n  Y  =  2  \n", "A", "1", "2"},
        {"values are cut at 19 bytes, even inside a character", "[Location]\nCity=一二三四五六七八九十\n",
         "一二三四五六七八九\xCA", "0", "0"},
        {"keys before any section are no one's", "City=A\nX=1\n[Location]\nY=2\n", "0", "0", "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("Satellite.ini");
        if (!c.file.empty())
            Put("Satellite.ini", c.file);
        SetLocation("x", "x", "x");
        EXPECT_TRUE(LoadDataFile(Location).empty());
        EXPECT_STREQ(Location.city, c.city);
        EXPECT_STREQ(Location.longitude, c.x);
        EXPECT_STREQ(Location.latitude, c.y);
    }
}

TEST_F(DataFileTest, CityValueForms)
{
    struct Case {
        const char *value;
        bool found;
        const char *longitude, *latitude;
    } cases[] = {
        {"116.4,39.9", true, "116.4", "39.9"},
        {"  116.4  ,  39.9  ", true, "116.4", "39.9"},
        {"1 1 6.4,3 9.9", true, "116.4", "39.9"},
        {"116.4", true, "116.4", ""},
        {"116.4,", true, "116.4", ""},
        {",39.9", true, "", "39.9"},
        {"116.4,39,9", true, "116.4", "399"},
        {"116.4,,,39.9", true, "116.4", "39.9"},
        {"", false, "kept", "kept"},
        // Cut at 29 bytes before the split: the latitude loses its tail.
        {"116.40000000,39.90000000000000000000", true, "116.40000000", "39.9000000000000"},
        // A longitude of more than 19 bytes keeps 19; the latitude is still
        // what follows the first comma.
        {"1234567890123456789012,39.9", true, "1234567890123456789", "39.9"},
        {"12345678901234567890123", true, "1234567890123456789", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        Put("Satellite.ini", std::string("[City]\n地方=") + c.value + "\n");
        SetLocation("0", "kept", "kept");
        EXPECT_EQ(ReadCityCoordinates("地方", Location), c.found);
        EXPECT_STREQ(Location.longitude, c.longitude);
        EXPECT_STREQ(Location.latitude, c.latitude);
    }
}

TEST_F(DataFileTest, CityNamesMatchWithoutAsciiCaseButByteExactInsideCharacters)
{
    // 0x81 0x41 and 0x81 0x61 are two different GBK characters whose second
    // bytes happen to be 'A' and 'a'.
    Put("Satellite.ini", "[city]\n  Beijing  = 1,2\n\x81\x61=3,4\nnoequals\n[City\n#x=7,8\n");
    const struct {
        const char *name;
        bool found;
        const char *longitude;
    } cases[] = {{"beijing", true, "1"},  {"BEIJING ", true, "1"}, {"\x81\x61", true, "3"}, {"\x81\x41", false, ""},
                 {"noequals", false, ""}, {"#x", false, ""},       {"", false, ""}};
    // The first name looked up in a file is found by scanning it, the
    // following ones through its index: both ways must agree.
    for (const bool scanned : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (scanned ? " scanned" : " indexed"));
            if (scanned)
                LoadDataFile(Location);
            std::strcpy(Location.longitude, "-");
            EXPECT_EQ(ReadCityCoordinates(c.name, Location), c.found);
            if (c.found) {
                EXPECT_STREQ(Location.longitude, c.longitude);
            }
        }
    }
    std::filesystem::remove("Satellite.ini");
    EXPECT_FALSE(ReadCityCoordinates("beijing", Location));
}

// Everything a save does not own comes out byte for byte: comments, blank
// lines, keys before the first section, lines without '=', a lone CR, other
// sections, a second City key in Location, and a last line without ending.
// The files are the profile store's golden case of the same save.
TEST_F(DataFileTest, SaveKeepsEveryLineItDoesNotOwn)
{
    const std::string golden = QUORVEL_SOURCE_DIR "/tests/core/profile_store/unowned-lines";
    Put("Satellite.ini", Slurp(golden + ".before.ini"));
    ASSERT_EQ(LoadDataFile(Location).size(), 2u);
    SetLocation("上海", "121.40", "31.20");
    ASSERT_TRUE(SaveDataFile(Location, {{"-30", "丙"}, {"87.5", "丁"}, {"68.5", "戊"}}));
    EXPECT_EQ(Slurp("Satellite.ini"), Slurp(golden + ".after.ini"));
}

TEST_F(DataFileTest, NewFileIsGbkWithCrLf)
{
    SetLocation("北京", "116.40", "39.90");
    ASSERT_TRUE(SaveDataFile(Location, {}));
    EXPECT_EQ(Slurp("Satellite.ini"), "[Location]\r\nCity=北京\r\nX=116.40\r\nY=39.90\r\n");
    ASSERT_TRUE(SaveDataFile(Location, {{"105.5", "卫星甲"}}));
    EXPECT_EQ(Slurp("Satellite.ini"),
              "[Location]\r\nCity=北京\r\nX=116.40\r\nY=39.90\r\n\r\n[Satellite]\r\n1=105.5,卫星甲\r\n");
    // Emptying the list keeps the section line.
    ASSERT_TRUE(SaveDataFile(Location, {}));
    EXPECT_EQ(Slurp("Satellite.ini"), "[Location]\r\nCity=北京\r\nX=116.40\r\nY=39.90\r\n\r\n[Satellite]\r\n");
}

TEST_F(DataFileTest, Utf8FileIsReadAsGbkAndWrittenBackAsUtf8)
{
    for (const std::string mark : {"\xEF\xBB\xBF", ""}) {
        SCOPED_TRACE(mark.empty() ? "without mark" : "with mark");
        const std::string before = mark + U8(u8"; 注释 stays as it is\n"
                                             u8"[Location]\nCity=北京\nX=116.40\nY=39.90\n"
                                             u8"[Satellite]\n1=105.5,卫星甲\n2=100.5,星😀\n"
                                             u8"[City]\n北京=116.4,39.9\n上海=121.4,31.2\n");
        Put("Satellite.ini", before);
        std::vector<SatelliteEntry> rows = LoadDataFile(Location);
        EXPECT_STREQ(Location.city, "北京");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].name, "卫星甲");
        EXPECT_EQ(rows[1].name.substr(0, 2), "星"); // the emoji follows as GB18030
        EXPECT_TRUE(ReadCityCoordinates("上海", Location));
        EXPECT_STREQ(Location.longitude, "121.4");

        // Unchanged texts leave the file as it was; new ones are UTF-8.
        SetLocation("北京", "116.40", "39.90");
        ASSERT_TRUE(SaveDataFile(Location, rows));
        EXPECT_EQ(Slurp("Satellite.ini"), before);
        SetLocation("上海", "121.4", "31.2");
        ASSERT_TRUE(SaveDataFile(Location, {rows[1], {"1", "新"}}));
        const std::string after = mark + U8(u8"; 注释 stays as it is\n"
                                            u8"[Location]\nCity=上海\nX=121.4\nY=31.2\n"
                                            u8"[Satellite]\n1=100.5,星😀\n2=1,新\n"
                                            u8"[City]\n北京=116.4,39.9\n上海=121.4,31.2\n");
        EXPECT_EQ(Slurp("Satellite.ini"), after);
    }
}

// Every way a save can fail returns false, leaves the old file byte for byte
// and no temporary file behind, and says why in errno. Each case gets a
// directory of its own.
TEST_F(DataFileTest, FailedSaveLeavesTheOldFileAndSaysWhy)
{
    const std::string before = "[Location]\nCity=old\n";
    const std::vector<SatelliteEntry> rows(2000, {"100.5", "a satellite with a long name"});
    const bool root = geteuid() == 0;
    struct Case {
        const char *what;
        std::function<void()> make;
        int error;
        bool binds_root; // also fails for a privileged user
        bool small_file_limit = false;
    } cases[] = {
        // A file without write permission is read-only for everyone, root too.
        {"no write permission bits",
         [&] {
             Put("Satellite.ini", before);
             chmod("Satellite.ini", 0444);
         },
         EACCES, true},
        {"a file we may not read",
         [&] {
             Put("Satellite.ini", before);
             chmod("Satellite.ini", 0200);
         },
         EACCES, false},
        // (A file there that we may write is rewritten in place instead.)
        {"a new file in a directory we may not write to",
         [&] {
             std::filesystem::create_directory("ro");
             chmod("ro", 0555);
             std::filesystem::create_symlink("ro/data.ini", "Satellite.ini");
         },
         EACCES, false},
        // A full disk, made by a file-size limit, which binds root as well.
        {"a full disk", [&] { Put("Satellite.ini", before); }, EFBIG, true, true},
        {"a directory in the file's place", [] { std::filesystem::create_directory("Satellite.ini"); }, EISDIR, true},
        // Reading a pipe would wait for a writer for ever.
        {"a pipe in the file's place", [] { mkfifo("Satellite.ini", 0644); }, EINVAL, true},
        {"a link to itself", [] { std::filesystem::create_symlink("Satellite.ini", "Satellite.ini"); }, ELOOP, true},
        {"a link under a plain file",
         [&] {
             Put("plain", "x");
             std::filesystem::create_symlink("plain/Satellite.ini", "Satellite.ini");
         },
         ENOTDIR, true},
        {"a link into a missing directory",
         [] { std::filesystem::create_symlink("missing/Satellite.ini", "Satellite.ini"); }, ENOENT, true},
        // A regular file whose reading fails at the first byte.
        {"a read that fails", [] { std::filesystem::create_symlink("/proc/self/mem", "Satellite.ini"); }, EIO, true},
    };
    // Permissions do not stop a privileged user: as root, the cases that
    // only bind ordinary users are tried by one, in a folder of his own.
    const passwd *nobody = root ? getpwnam("nobody") : nullptr;
    ASSERT_TRUE(!root || nobody) << "an ordinary user for the cases that root is not bound by";
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const std::filesystem::path top = std::filesystem::current_path();
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path dir = top / ("case" + std::to_string(++number));
        std::filesystem::create_directory(dir);
        const auto attempt = [&]() -> std::string {
            if (chdir(dir.c_str()) != 0)
                return "cannot enter the folder";
            c.make();
            // The contents of every regular file here, and the names.
            const auto snapshot = [&] {
                std::string all;
                for (const auto &entry : std::filesystem::recursive_directory_iterator(dir)) {
                    all += entry.path().string() + "\n";
                    if (std::filesystem::is_regular_file(entry.symlink_status()) &&
                        access(entry.path().c_str(), R_OK) == 0)
                        all += Slurp(entry.path()) + "\n";
                }
                return all;
            };
            const std::string old_files = snapshot();

            SetLocation("new", "1", "2");
            struct rlimit old_limit;
            getrlimit(RLIMIT_FSIZE, &old_limit);
            if (c.small_file_limit) {
                struct rlimit small = old_limit;
                small.rlim_cur = 4096;
                std::signal(SIGXFSZ, SIG_IGN);
                if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                    return "no file-size limit";
            }
            errno = 0;
            const bool saved = SaveDataFile(Location, rows);
            const int error = errno;
            setrlimit(RLIMIT_FSIZE, &old_limit);

            std::string problems;
            if (saved)
                problems += "saved; ";
            if (error != c.error)
                problems += std::string("errno ") + std::strerror(error) + "; ";
            if (snapshot() != old_files)
                problems += "files changed; ";
            // Loading what could not be saved finds nothing and does not hang.
            if (!LoadDataFile(Location).empty())
                problems += "loaded entries; ";
            chmod((dir / "ro").c_str(), 0755);
            return problems;
        };
        if (root && !c.binds_root) {
            ASSERT_EQ(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            EXPECT_EQ(InChildTelling(attempt, nobody->pw_uid, nobody->pw_gid), "");
        } else {
            EXPECT_EQ(attempt(), "");
        }
        std::filesystem::current_path(top);
        chmod((dir / "ro").c_str(), 0755);
    }
}

TEST_F(DataFileTest, SaveWritesThroughLinksAndKeepsPermissions)
{
    std::filesystem::create_directory("real");
    Put("real/data.ini", "[Location]\nCity=old\n");
    chmod("real/data.ini", 0640);
    std::filesystem::create_symlink("real/data.ini", "Satellite.ini");
    SetLocation("new", "1", "2");
    ASSERT_TRUE(SaveDataFile(Location, {}));
    EXPECT_TRUE(std::filesystem::is_symlink("Satellite.ini"));
    EXPECT_EQ(Slurp("real/data.ini"), "[Location]\nCity=new\nX=1\nY=2\n");
    struct stat st;
    ASSERT_EQ(stat("real/data.ini", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A link whose target does not exist yet creates the target.
    std::filesystem::remove("Satellite.ini");
    std::filesystem::create_symlink("real/fresh.ini", "Satellite.ini");
    ASSERT_TRUE(SaveDataFile(Location, {}));
    EXPECT_TRUE(std::filesystem::is_symlink("Satellite.ini"));
    EXPECT_EQ(Slurp("real/fresh.ini"), "[Location]\r\nCity=new\r\nX=1\r\nY=2\r\n");
}

TEST_F(DataFileTest, LargeAndHostileFiles)
{
    // 100,000 satellites come in and go out whole.
    std::string file = "[Satellite]\n";
    for (int n = 1; n <= 100000; ++n)
        file += std::to_string(n) + "=" + std::to_string(n % 360) + ",S" + std::to_string(n) + "\n";
    Put("Satellite.ini", file);
    std::vector<SatelliteEntry> rows = LoadDataFile(Location);
    ASSERT_EQ(rows.size(), 100000u);
    EXPECT_EQ(rows.back().name, "S100000");
    ASSERT_TRUE(SaveDataFile(Location, rows));
    EXPECT_EQ(LoadDataFile(Location).size(), 100000u);

    // A 1 MB line, NUL bytes, '[' without ']' and bytes of every value.
    std::string junk = "[Location\nX=" + std::string(1 << 20, 'x') + "\n";
    for (int b = 0; b < 256; ++b)
        junk += static_cast<char>(b);
    const char tail[] = "\n[Satellite]\n1=\0,a\n[City]\nq=1,2";
    junk += std::string(tail, sizeof tail - 1);
    Put("Satellite.ini", junk);
    EXPECT_TRUE(LoadDataFile(Location).empty());
    EXPECT_EQ(std::strlen(Location.longitude), 19u);
    EXPECT_TRUE(ReadCityCoordinates("q", Location));
    SetLocation("a", "b", "c");
    ASSERT_TRUE(SaveDataFile(Location, {{"1", "x"}}));
    const std::string after = Slurp("Satellite.ini");
    EXPECT_EQ(after.substr(0, 10), "[Location\n");
    EXPECT_NE(after.find("\nX=b\n"), std::string::npos);
    EXPECT_LT(after.size(), junk.size());
}

// Where a save puts the lines it adds, and in which form.
TEST_F(DataFileTest, SaveAddsLinesInTheFilesOwnForm)
{
    struct Case {
        const char *what;
        std::string before;
        std::vector<SatelliteEntry> rows;
        std::string after;
    } cases[] = {
        {"an empty file", "", {}, "[Location]\r\nCity=A\r\nX=1\r\nY=2\r\n"},
        {"a last line without ending", "[Location]\nCity=A", {}, "[Location]\nCity=A\nX=1\nY=2\n"},
        {"a file ending in a blank line gets no second one",
         "[City]\r\n\r\n",
         {},
         "[City]\r\n\r\n[Location]\r\nCity=A\r\nX=1\r\nY=2\r\n"},
        {"the section is added before its old entries go",
         "[Satellite]\n1=1,a",
         {},
         "[Satellite]\n\n[Location]\nCity=A\nX=1\nY=2\n"},
        {"new keys stand where the old ones stood",
         "[Location]\nX=0\n; about Y\n\n[Satellite]\n; note\n1=1,a\n; end\n",
         {{"2", "b"}},
         "[Location]\nX=1\nCity=A\nY=2\n; about Y\n\n[Satellite]\n; note\n1=2,b\n; end\n"},
        {"without old ones, new keys follow the section's last entry",
         "[Satellite]\n; note\nnote=x\n; end\n",
         {{"2", "b"}},
         "[Satellite]\n; note\nnote=x\n1=2,b\n; end\n\n[Location]\nCity=A\nX=1\nY=2\n"},
        {"lines in texts are not lines in the file",
         "",
         {{"1\r\n[City]", "x\ny"}},
         "[Location]\r\nCity=A\r\nX=1\r\nY=2\r\n\r\n[Satellite]\r\n1=1  [City],x y\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put("Satellite.ini", c.before);
        SetLocation("A", "1", "2");
        ASSERT_TRUE(SaveDataFile(Location, c.rows));
        EXPECT_EQ(Slurp("Satellite.ini"), c.after);
    }
}
