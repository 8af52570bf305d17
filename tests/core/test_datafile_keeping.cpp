// The user's file is never misread and never lost: which files are taken for
// UTF-8, saving where the folder is closed to us, leftovers of killed saves,
// files too large to read, a failed flush of the folder, and a second
// process saving the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "datafile/atomic_file.h"
#include "datafile/datafile.h"
#include "datafile/text_encoding.h"
#include "datafile_fixture.h"

namespace {

bool fail_directory_flush = false;

} // namespace

// Stands in for the C library's fsync in this test program, so that the
// flush of a directory can be made to fail as a worn disk would.
extern "C" int fsync(int fd)
{
    struct stat st;
    if (fail_directory_flush && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

std::string ShippedFile()
{
    std::ifstream in(QUORVEL_SOURCE_DIR "/data/Satellite.ini", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The keys of the shipped file's City section, as they stand in it.
std::vector<std::string> ShippedCityKeys()
{
    std::vector<std::string> keys;
    const std::string file = ShippedFile();
    bool in_city = false;
    std::size_t pos = 0;
    while (pos < file.size()) {
        std::size_t end = file.find('\n', pos);
        if (end == std::string::npos)
            end = file.size();
        std::string line = file.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            in_city = line == "[City]";
        else if (in_city && line.find('=') != std::string::npos && line.find('=') > 0)
            keys.push_back(line.substr(0, line.find('=')));
    }
    return keys;
}

// Runs body in a child process with the given user and group ids (when
// given) and returns its exit status, or -1 when it did not exit.
int InChild(const std::function<int()> &body, uid_t uid = static_cast<uid_t>(-1), gid_t gid = 0)
{
    const pid_t child = fork();
    if (child == 0) {
        if (uid != static_cast<uid_t>(-1) && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(99);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// GBK names whose bytes happen to form valid UTF-8 of two-byte characters
// (泰山 is CC A9 C9 BD) must stay GBK: each alone in a small file loads, is
// found, and saves back byte for byte.
TEST_F(DataFileTest, GbkNamesThatLookLikeUtf8StayGbk)
{
    std::vector<std::string> names = {"太原", "平遥", "鹿泉", "露", "泰山", "平山", "中星"};
    const std::vector<std::string> shipped = ShippedCityKeys();
    ASSERT_GT(shipped.size(), 100u) << "the shipped file's City section";
    names.insert(names.end(), shipped.begin(), shipped.end());

    datafile::SetFlushToDisk(false); // thousands of saves; the flush is not what is tested
    std::string misread;
    for (const std::string &name : names) {
        const std::string file = "[Location]\r\nCity=" + name + "\r\nX=1\r\nY=2\r\n\r\n[Satellite]\r\n1=100," + name +
                                 "\r\n\r\n[City]\r\n" + name + "=112.55,37.87\r\n";
        Put("Satellite.ini", file);
        const std::vector<SatelliteEntry> rows = LoadDataFile();
        const bool loaded = rows.size() == 1 && rows[0].name == name && CityText == name;
        const bool found = ReadCityCoordinates(name.c_str()) && std::strcmp(LongitudeText, "112.55") == 0;
        SetLocation(name.c_str(), "1", "2");
        const bool kept = SaveDataFile(rows) && Slurp("Satellite.ini") == file;
        if (datafile::LooksLikeUtf8(file) || !loaded || !found || !kept)
            misread += name + " ";
    }
    datafile::SetFlushToDisk(true);
    EXPECT_EQ(misread, "");
}

// The round a user made: a new file with 泰山, a second start, another name.
TEST_F(DataFileTest, AFileWeWroteIsReadAsWeWroteIt)
{
    ASSERT_TRUE(SaveDataFile({{"100", "泰山"}}));
    std::vector<SatelliteEntry> rows = LoadDataFile();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "泰山");
    rows.push_back({"92.2", "中星"});
    ASSERT_TRUE(SaveDataFile(rows));
    EXPECT_EQ(Slurp("Satellite.ini"),
              "[Location]\r\nCity=0\r\nX=0\r\nY=0\r\n\r\n[Satellite]\r\n1=100,泰山\r\n2=92.2,中星\r\n");
}

// The shipped file saved by an editor as UTF-8, with and without a mark, is
// still UTF-8 and reads the same as the GBK original; a save leaves it as is.
TEST_F(DataFileTest, ShippedFileInUtf8IsStillUtf8)
{
    const std::string gbk = ShippedFile();
    Put("Satellite.ini", gbk);
    const std::vector<SatelliteEntry> want = LoadDataFile();
    const std::vector<std::string> keys = ShippedCityKeys();
    ASSERT_FALSE(want.empty());
    ASSERT_TRUE(ReadCityCoordinates(keys.back().c_str()));
    const std::string longitude = LongitudeText;

    for (const std::string mark : {"\xEF\xBB\xBF", ""}) {
        SCOPED_TRACE(mark.empty() ? "without mark" : "with mark");
        const std::string utf8 = mark + datafile::GbkToUtf8(gbk);
        EXPECT_TRUE(datafile::LooksLikeUtf8(utf8));
        Put("Satellite.ini", utf8);
        const std::vector<SatelliteEntry> rows = LoadDataFile();
        ASSERT_EQ(rows.size(), want.size());
        EXPECT_EQ(rows.back().name, want.back().name);
        SetLocation("0", "0", "0");
        ASSERT_TRUE(ReadCityCoordinates(keys.back().c_str()));
        EXPECT_EQ(LongitudeText, longitude);
        LoadDataFile();
        ASSERT_TRUE(SaveDataFile(rows));
        EXPECT_EQ(Slurp("Satellite.ini"), utf8);
    }
}

// Small UTF-8 files without a mark are UTF-8 too, also where their bytes
// happen to be GB2312 text as well (天津 is E5 A4 A9 E6 B4 A5).
TEST_F(DataFileTest, SmallUtf8FilesAreUtf8)
{
    for (const char8_t *name : {u8"中", u8"北京", u8"天津", u8"平谷", u8"泰山", u8"太原", u8"露", u8"（测试）"}) {
        const std::string utf8 = U8(name);
        SCOPED_TRACE(utf8);
        const std::string file = "[Satellite]\n1=100," + utf8 + "\n[City]\n" + utf8 + "=1,2\n";
        EXPECT_TRUE(datafile::LooksLikeUtf8(file));
        Put("Satellite.ini", file);
        const std::vector<SatelliteEntry> rows = LoadDataFile();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, datafile::Utf8ToGbk(utf8));
        EXPECT_TRUE(ReadCityCoordinates(rows[0].name.c_str()));
    }
}

// A user who may write the file but not its folder (a shared folder of
// another user) still saves: the file is rewritten in place. A rewrite that
// fails half-way puts the old contents back.
TEST_F(DataFileTest, SaveWithoutAWritableFolderRewritesInPlace)
{
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        const passwd *nobody = getpwnam("nobody");
        if (nobody == nullptr)
            GTEST_SKIP() << "no user 'nobody' to run the save without root";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    // A folder only its owner may change, holding a file anyone may write.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    std::filesystem::create_directory("shared");
    const std::string before = "; kept\n[Location]\nCity=old\n[City]\nA=1,2\n";
    Put("shared/Satellite.ini", before);
    ASSERT_EQ(chmod("shared/Satellite.ini", 0666), 0);
    ASSERT_EQ(chmod("shared", geteuid() == 0 ? 0755 : 0555), 0);
    struct stat old_st;
    ASSERT_EQ(stat("shared/Satellite.ini", &old_st), 0);
    const std::vector<SatelliteEntry> rows(200, {"100.5", "a satellite with a long name"});

    // 0: saved; 1: failed with EFBIG; anything else: wrong.
    const auto save = [&](bool small_file_limit) {
        return InChild(
            [&] {
                if (chdir("shared") != 0)
                    return 2;
                SetLocation("new", "1", "2");
                if (small_file_limit) {
                    const rlimit small = {200, 200};
                    std::signal(SIGXFSZ, SIG_IGN);
                    setrlimit(RLIMIT_FSIZE, &small);
                }
                errno = 0;
                if (SaveDataFile(rows))
                    return 0;
                return errno == EFBIG && LastSaveProblem() == SaveProblem::None ? 1 : 3;
            },
            geteuid() == 0 ? uid : static_cast<uid_t>(-1), gid);
    };

    EXPECT_EQ(save(true), 1);
    EXPECT_EQ(Slurp("shared/Satellite.ini"), before);

    EXPECT_EQ(save(false), 0);
    const std::string after = Slurp("shared/Satellite.ini");
    EXPECT_EQ(after.substr(0, 34), "; kept\n[Location]\nCity=new\nX=1\nY=2");
    EXPECT_NE(after.find("[City]\nA=1,2\n"), std::string::npos);
    EXPECT_NE(after.find("\n200=100.5,a satellite with a long name\n"), std::string::npos);
    struct stat new_st;
    ASSERT_EQ(stat("shared/Satellite.ini", &new_st), 0);
    EXPECT_EQ(new_st.st_ino, old_st.st_ino) << "the same file, written over";
    EXPECT_EQ(new_st.st_mode & 07777, 0666u);
    size_t names = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("shared"))
        ++names;
    EXPECT_EQ(names, 1u) << "nothing but the file";
    chmod("shared", 0755);
}

// Temporary files of saves whose process was killed are removed by the next
// save; files of a running writer, and names not of our pattern, stay.
TEST_F(DataFileTest, ASaveRemovesTheLeftoversOfKilledSaves)
{
    const std::string dead = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const std::vector<std::string> leftovers = {".Satellite.ini.new-" + dead + "-0",
                                                ".Satellite.ini.new-" + dead + "-17"};
    const std::vector<std::string> kept = {".Satellite.ini.new-" + running + "-0", ".Satellite.ini.new-" + dead,
                                           ".Satellite.ini.new-" + dead + "-0x", ".Other.ini.new-" + dead + "-0",
                                           "Satellite.ini.new-" + dead + "-0"};
    for (const std::string &name : leftovers)
        Put(name, "half a file");
    for (const std::string &name : kept)
        Put(name, "not ours to remove");
    ASSERT_TRUE(SaveDataFile({}));
    for (const std::string &name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(std::filesystem::exists(name)) << name;

    // Real kills in the middle of large saves leave nothing after a clean one.
    const std::vector<SatelliteEntry> rows(50000, {"100.5", "a satellite with a rather long name"});
    for (int kill_after_us : {500, 2000, 5000, 10000, 20000}) {
        const pid_t child = fork();
        if (child == 0) {
            for (;;)
                SaveDataFile(rows);
        }
        usleep(static_cast<useconds_t>(kill_after_us));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(SaveDataFile({}));
    for (const auto &entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".Satellite.ini.new-", 0) == 0) {
            EXPECT_NE(std::find(kept.begin(), kept.end(), name), kept.end()) << name;
        }
    }
}

// A file far larger than any data file, or one without an end, is refused
// at start, and no save goes over it.
TEST_F(DataFileTest, FilesTooLargeToReadAreRefused)
{
    struct Case {
        const char *what;
        std::function<void()> make;
        int refusal, save_error;
    } cases[] = {
        {"one byte over the limit",
         [] {
             const int fd = open("Satellite.ini", O_WRONLY | O_CREAT | O_TRUNC, 0644);
             ASSERT_EQ(ftruncate(fd, static_cast<off_t>(DataFileLimit) + 1), 0);
             close(fd);
         },
         EFBIG, EFBIG},
        {"six gigabytes, sparse",
         [] {
             const int fd = open("Satellite.ini", O_WRONLY | O_CREAT | O_TRUNC, 0644);
             ASSERT_EQ(ftruncate(fd, off_t{6} << 30), 0);
             close(fd);
         },
         EFBIG, EFBIG},
        // Kernel files say they are empty and then deliver bytes.
        {"a file larger than it says", [] { std::filesystem::create_symlink("/proc/self/maps", "Satellite.ini"); },
         EAGAIN, EAGAIN},
        // This one refuses small reads; it is no data file either.
        {"a file without an end", [] { std::filesystem::create_symlink("/proc/self/pagemap", "Satellite.ini"); }, 0,
         EINVAL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("Satellite.ini");
        c.make();
        struct stat before;
        ASSERT_EQ(stat("Satellite.ini", &before), 0);
        EXPECT_TRUE(LoadDataFile().empty());
        EXPECT_EQ(DataFileRefusal(), c.refusal);
        EXPECT_STREQ(CityText, "0");
        EXPECT_FALSE(ReadCityCoordinates("A"));
        EXPECT_FALSE(DataFileChangedSinceLoad()) << "the save itself refuses";
        errno = 0;
        EXPECT_FALSE(SaveDataFile({{"1", "x"}}));
        EXPECT_EQ(errno, c.save_error);
        struct stat after;
        ASSERT_EQ(stat("Satellite.ini", &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    // Just below the limit is still a data file.
    std::filesystem::remove("Satellite.ini");
    Put("Satellite.ini", "[Location]\nCity=A\n" + std::string(DataFileLimit - 18, ';'));
    LoadDataFile();
    EXPECT_EQ(DataFileRefusal(), 0);
    EXPECT_STREQ(CityText, "A");
}

#if !defined(__SANITIZE_ADDRESS__)
// Running out of memory while loading refuses the file instead of ending the
// program.
TEST_F(DataFileTest, RunningOutOfMemoryRefusesTheFile)
{
    LoadDataFile(); // lets go of what an earlier load holds
    Put("Satellite.ini", "[Location]\nCity=A\n" + std::string(48 << 20, ';'));
    const int status = InChild([] {
        // Room for what the program holds now and a little more, not for
        // the file.
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16u << 20);
        const rlimit small = {bytes, bytes};
        setrlimit(RLIMIT_AS, &small);
        const bool empty = LoadDataFile().empty();
        return empty && DataFileRefusal() == ENOMEM ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}
#endif

// The new file is in place, but a folder that was not flushed may lose the
// rename in a power failure: the save says it failed.
TEST_F(DataFileTest, AFailedFlushOfTheFolderIsAFailedSave)
{
    Put("Satellite.ini", "[Location]\nCity=old\n");
    SetLocation("new", "1", "2");
    fail_directory_flush = true;
    errno = 0;
    const bool saved = SaveDataFile({});
    const int error = errno;
    fail_directory_flush = false;
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(LastSaveProblem(), SaveProblem::NotFlushed);
    EXPECT_EQ(Slurp("Satellite.ini"), "[Location]\nCity=new\nX=1\nY=2\n");
    ASSERT_TRUE(SaveDataFile({}));
    EXPECT_EQ(LastSaveProblem(), SaveProblem::None);
}

// A second process that saves the same file, or an editor, is noticed
// before this one overwrites the satellite list; touching the file or our
// own save is not a change.
TEST_F(DataFileTest, ASaveByAnotherProcessIsNoticed)
{
    const std::string file = "[Location]\nCity=A\n[Satellite]\n1=1,a\n2=2,b\n[City]\nA=1,2\n";
    Put("Satellite.ini", file);
    std::vector<SatelliteEntry> rows = LoadDataFile();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(DataFileChangedSinceLoad());
    ASSERT_EQ(utimensat(AT_FDCWD, "Satellite.ini", nullptr, 0), 0);
    EXPECT_FALSE(DataFileChangedSinceLoad()) << "a new time alone";

    // The other window deletes satellite b and leaves.
    EXPECT_EQ(InChild([] {
                  std::vector<SatelliteEntry> theirs = LoadDataFile();
                  theirs.pop_back();
                  return SaveDataFile(theirs) ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(DataFileChangedSinceLoad());
    ASSERT_TRUE(SaveDataFile(rows)); // the user chose to save all the same
    EXPECT_FALSE(DataFileChangedSinceLoad());

    struct Case {
        const char *what;
        std::function<void()> change;
        bool changed;
    } cases[] = {
        {"an editor adds a city", [&] { Put("Satellite.ini", file + "B=3,4\n"); }, true},
        {"the file is deleted", [] { std::filesystem::remove("Satellite.ini"); }, true},
        {"the same bytes written again", [&] { Put("Satellite.ini", file); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put("Satellite.ini", file);
        LoadDataFile();
        c.change();
        EXPECT_EQ(DataFileChangedSinceLoad(), c.changed);
    }
    // A file that did not exist at start and does now, or one refused then.
    std::filesystem::remove("Satellite.ini");
    LoadDataFile();
    EXPECT_FALSE(DataFileChangedSinceLoad());
    Put("Satellite.ini", file);
    EXPECT_TRUE(DataFileChangedSinceLoad());
    std::filesystem::create_symlink("/proc/self/pagemap", "big.ini");
    std::filesystem::rename("big.ini", "Satellite.ini");
    LoadDataFile();
    Put("Satellite.ini.tmp", file);
    std::filesystem::rename("Satellite.ini.tmp", "Satellite.ini");
    EXPECT_TRUE(DataFileChangedSinceLoad());
}
