// Files that another user could steer are refused: a link planted in a
// shared sticky folder is neither read nor saved through, the user's data
// folder and copy must be the user's alone, and the first copy clears away
// what killed runs left. Texts from outside reach a terminal without raw
// control bytes.
#include "datafile_fixture.h"

#include "app/data_file_choice.h"
#include "app/message_text.h"
#include "datafile/atomic_file.h"
#include "datafile/file_trust.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A second user for the files that someone else owns: only root can make
// them.
uid_t OtherUser()
{
    const passwd *nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

} // namespace

TEST_F(DataFileTest, LinksThatAnotherUserPlantedInASharedFolderAreNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    const uid_t other = OtherUser();
    Put("victim.ini", "[Satellite]\r\n1=105.5,victim\r\n");
    const struct {
        const char *what;
        uid_t linkOwner;
        bool folderOfOther; // the sticky folder belongs to the other user
        const char *target;
        bool followed;
    } cases[] = {
        {"another user's link", other, false, "victim.ini", false},
        {"another user's dangling link", other, false, "planted.ini", false},
        {"the user's own link", geteuid(), false, "victim.ini", true},
        {"the folder owner's link", other, true, "victim.ini", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("shared");
        ASSERT_EQ(mkdir("shared", 0777), 0);
        ASSERT_EQ(chmod("shared", 01777), 0);
        if (c.folderOfOther) {
            ASSERT_EQ(chown("shared", other, gid_t(-1)), 0);
        }
        const std::string target = (dir_ / c.target).string();
        ASSERT_EQ(symlink(target.c_str(), "shared/Satellite.ini"), 0);
        ASSERT_EQ(lchown("shared/Satellite.ini", c.linkOwner, gid_t(-1)), 0);

        SetDataFilePath("shared/Satellite.ini");
        const std::vector<SatelliteEntry> entries = LoadDataFile(Location);
        errno = 0;
        const bool saved = SaveDataFile(Location, {{"1", "written"}});
        const int saveError = errno;
        if (c.followed) {
            EXPECT_EQ(entries.size(), 1u);
            EXPECT_TRUE(saved);
        } else {
            EXPECT_TRUE(entries.empty());
            EXPECT_EQ(DataFileRefusal(), datafile::ForeignLinkError);
            EXPECT_FALSE(ReadCityCoordinates("A", Location));
            EXPECT_FALSE(saved);
            EXPECT_EQ(saveError, datafile::ForeignLinkError);
            EXPECT_EQ(Slurp("victim.ini"), "[Satellite]\r\n1=105.5,victim\r\n");
            EXPECT_FALSE(std::filesystem::exists("planted.ini"));
        }
        Put("victim.ini", "[Satellite]\r\n1=105.5,victim\r\n");
    }
    SetDataFilePath("");
}

TEST_F(DataFileTest, TheUsersDataFolderAndCopyMustBeTheUsersAlone)
{
    const bool root = geteuid() == 0;
    const uid_t other = OtherUser();
    const std::string shipped = (dir_ / "shipped.ini").string();
    Put(shipped, "[Satellite]\r\n1=105.5,shipped\r\n");
    const std::string folder = (dir_ / "data/quorvel").string(), copy = folder + "/Satellite.ini";
    const struct {
        const char *what;
        mode_t folderMode; // 0: no folder yet
        bool folderOfOther;
        mode_t copyMode; // 0: no copy yet
        bool copyOfOther;
        int refusal;
    } cases[] = {
        {"no folder yet", 0, false, 0, false, 0},
        {"the user's own folder and copy", 0700, false, 0600, false, 0},
        {"a folder everyone may write to", 0777, false, 0, false, datafile::OpenToOthersError},
        {"a folder the group may write to", 0770, false, 0600, false, datafile::OpenToOthersError},
        {"a copy everyone may write to", 0700, false, 0666, false, datafile::OpenToOthersError},
        {"a folder of another user", 0755, true, 0, false, datafile::ForeignOwnerError},
        {"a copy of another user", 0700, false, 0644, true, datafile::ForeignOwnerError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!root && (c.folderOfOther || c.copyOfOther))
            continue; // only root can give a file away
        std::filesystem::remove_all(dir_ / "data");
        if (c.folderMode != 0) {
            std::filesystem::create_directories(folder);
            ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        }
        if (c.copyMode != 0) {
            Put(copy, "[Satellite]\r\n1=105.5,mine\r\n");
            ASSERT_EQ(chmod(copy.c_str(), c.copyMode), 0);
        }
        if (c.folderOfOther) {
            ASSERT_EQ(chown(folder.c_str(), other, gid_t(-1)), 0);
        }
        if (c.copyOfOther) {
            ASSERT_EQ(chown(copy.c_str(), other, gid_t(-1)), 0);
        }
        const bool hadCopy = c.copyMode != 0;

        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        const DataFileChoice choice = ChooseDataFile("", dir_.string() + "/no-program", true);
        unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(choice.refusal, c.refusal);
        EXPECT_EQ(choice.path, copy);
        if (c.refusal != 0) {
            EXPECT_FALSE(choice.seeded);
            EXPECT_EQ(std::filesystem::exists(copy), hadCopy) << "nothing is made in a refused folder";
        }
    }
}

TEST_F(DataFileTest, TheFirstCopyRemovesWhatKilledCopiesLeft)
{
    // A process that has ended, and one that runs (this one's parent).
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    std::filesystem::create_directories("data");
    const std::string ended = "data/.Satellite.ini.new-" + std::to_string(child) + "-0";
    const std::string running = "data/.Satellite.ini.new-" + std::to_string(getppid()) + "-0";
    Put(ended, "[Satellite]\r\n1=1,half");
    Put(running, "[Satellite]\r\n1=1,half");
    Put("shipped.ini", "[Satellite]\r\n1=105.5,shipped\r\n");

    ASSERT_TRUE(SeedDataFile("shipped.ini", "data/Satellite.ini"));
    EXPECT_EQ(Slurp("data/Satellite.ini"), "[Satellite]\r\n1=105.5,shipped\r\n");
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(running)) << "a copy still being written is not taken away";
}

// What the user typed is echoed in the message's encoding (GBK here) with
// its control bytes and stray bytes escaped; the file's texts lose their
// control bytes, escaped or as one '?' each in the fixed-width table.
// A save never replaces a file of the kernel: where its folder takes no new
// file but the file may be written (a /sys attribute, for root), a save
// would otherwise write it over. /proc/self/comm may be written (it renames
// the process, which makes a missed refusal harmless here).
TEST(KernelFiles, AreNeverWrittenOver)
{
    const std::string comm = "/proc/self/comm";
    std::string before;
    struct stat st;
    ASSERT_EQ(datafile::ReadWholeFile(comm, before, &st, 4096), datafile::ReadResult::Failed)
        << "a kernel file reads as a data file";
    ASSERT_EQ(stat(comm.c_str(), &st), 0);
    if (access(comm.c_str(), W_OK) != 0)
        GTEST_SKIP() << "this process may not write its own name";
    errno = 0;
    const std::string name = "written";
    EXPECT_EQ(datafile::ReplaceFile(comm, {name}, &st, "core_tests"), datafile::ReplaceOutcome::Untouched);
    EXPECT_EQ(errno, datafile::KernelFileError);
    std::string after(64, '\0');
    FILE *file = std::fopen(comm.c_str(), "r");
    ASSERT_NE(file, nullptr);
    after.resize(std::fread(after.data(), 1, after.size(), file));
    std::fclose(file);
    EXPECT_EQ(after.find(name), std::string::npos);
}

TEST(MessageText, NoControlByteReachesTheTerminal)
{
    const struct {
        const char *what;
        std::string given, echoed;
    } echoes[] = {
        {"plain", "116.4,39.9", "116.4,39.9"},
        {"a degree sign in UTF-8", U8(u8"116°,39"), "116\xA1\xE3,39"},
        {"Chinese in UTF-8", U8(u8"北京"), "北京"},
        {"an escape sequence", "a\x1b[2Jb", "a\\x1B[2Jb"},
        {"a bell and a backspace", "\x07\x08", "\\x07\\x08"},
        {"a C1 control in UTF-8",
         "a\xc2\x9b"
         "2J",
         "a\\xC2\\x9B2J"},
        {"GBK bytes, no UTF-8", "\xb1\xb1\xbe\xa9.ini", "\\xB1\\xB1\\xBE\\xA9.ini"},
        {"a character cut short", "ok\xe5\x8c", "ok\\xE5\\x8C"},
    };
    for (const auto &c : echoes)
        EXPECT_EQ(EchoArgument(c.given), c.echoed) << c.what;
    EXPECT_EQ(EscapeControls("卫星\x1b]0;x\x07"), "卫星\\x1B]0;x\\x07");
    EXPECT_EQ(ReplaceControls("卫星\x1b[2J\x7f"), "卫星?[2J?");
}
