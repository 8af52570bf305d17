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
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "datafile/atomic_file.h"
#include "datafile/datafile.h"
#include "datafile/text_encoding.h"
#include "datafile_fixture.h"

namespace {

bool fail_directory_flush = false;

// What the flushes of regular files saw: how many there were, and how many
// came while the data file still held what it held before the save.
struct FileFlushes {
    int count = 0, before_rename = 0;
    std::string old_contents;
} file_flushes;

// Set in a child: each flush of a regular file first says so on the first
// descriptor and waits for a byte on the second, so that a save can be held
// in the middle.
int hold_file_flush[2] = {-1, -1};

std::string Contents(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

// Stands in for the C library's fsync in this test program, so that the
// flush of a directory can be made to fail as a worn disk would, the
// flushes of files can be counted, and a save can be held half-way.
extern "C" int fsync(int fd)
{
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (fail_directory_flush && known && S_ISDIR(st.st_mode)) {
        errno = EIO;
        return -1;
    }
    if (known && S_ISREG(st.st_mode)) {
        ++file_flushes.count;
        if (Contents("Satellite.ini") == file_flushes.old_contents)
            ++file_flushes.before_rename;
        if (hold_file_flush[0] >= 0) {
            char byte = 0;
            if (write(hold_file_flush[0], "h", 1) != 1 || read(hold_file_flush[1], &byte, 1) != 1)
                _exit(98);
        }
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

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A save in a child process, held in the flush of its new file: after its
// look at the file and before its rename.
class HeldSave {
public:
    explicit HeldSave(const std::function<int()> &save)
    {
        int held[2], go[2];
        if (pipe(held) != 0 || pipe(go) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            hold_file_flush[0] = held[1];
            hold_file_flush[1] = go[0];
            _exit(save());
        }
        close(held[1]); // a save that never flushes ends the read
        close(go[0]);
        held_ = held[0];
        go_ = go[1];
        char byte = 0;
        reached_ = pid_ > 0 && read(held_, &byte, 1) == 1;
    }
    ~HeldSave()
    {
        if (pid_ > 0)
            Kill();
        close(held_);
        close(go_);
    }
    // Whether the save got as far as the flush.
    bool Reached() const { return reached_; }
    pid_t Pid() const { return pid_; }
    // Lets the save go on and returns its exit status.
    int Finish()
    {
        int status = -1;
        if (write(go_, "g", 1) != 1 || waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status))
            status = -1;
        pid_ = 0;
        return status < 0 ? -1 : WEXITSTATUS(status);
    }
    void Kill()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = -1;
    int held_ = -1, go_ = -1;
    bool reached_ = false;
};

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
        const std::vector<SatelliteEntry> rows = LoadDataFile(Location);
        const bool loaded = rows.size() == 1 && rows[0].name == name && Location.city == name;
        const bool found =
            ReadCityCoordinates(name.c_str(), Location) && std::strcmp(Location.longitude, "112.55") == 0;
        SetLocation(name.c_str(), "1", "2");
        const bool kept = SaveDataFile(Location, rows) && Slurp("Satellite.ini") == file;
        if (datafile::LooksLikeUtf8(file) || !loaded || !found || !kept)
            misread += name + " ";
    }
    datafile::SetFlushToDisk(true);
    EXPECT_EQ(misread, "");
}

// The round a user made: a new file with 泰山, a second start, another name.
TEST_F(DataFileTest, AFileWeWroteIsReadAsWeWroteIt)
{
    ASSERT_TRUE(SaveDataFile(Location, {{"100", "泰山"}}));
    std::vector<SatelliteEntry> rows = LoadDataFile(Location);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "泰山");
    rows.push_back({"92.2", "中星"});
    ASSERT_TRUE(SaveDataFile(Location, rows));
    EXPECT_EQ(Slurp("Satellite.ini"),
              "[Location]\r\nCity=0\r\nX=0\r\nY=0\r\n\r\n[Satellite]\r\n1=100,泰山\r\n2=92.2,中星\r\n");
}

// The shipped file saved by an editor as UTF-8, with and without a mark, is
// still UTF-8 and reads the same as the GBK original; a save leaves it as is.
TEST_F(DataFileTest, ShippedFileInUtf8IsStillUtf8)
{
    const std::string gbk = ShippedFile();
    Put("Satellite.ini", gbk);
    const std::vector<SatelliteEntry> want = LoadDataFile(Location);
    const std::vector<std::string> keys = ShippedCityKeys();
    ASSERT_FALSE(want.empty());
    ASSERT_TRUE(ReadCityCoordinates(keys.back().c_str(), Location));
    const std::string longitude = Location.longitude;

    for (const std::string mark : {"\xEF\xBB\xBF", ""}) {
        SCOPED_TRACE(mark.empty() ? "without mark" : "with mark");
        const std::string utf8 = mark + datafile::GbkToUtf8(gbk);
        EXPECT_TRUE(datafile::LooksLikeUtf8(utf8));
        Put("Satellite.ini", utf8);
        const std::vector<SatelliteEntry> rows = LoadDataFile(Location);
        ASSERT_EQ(rows.size(), want.size());
        EXPECT_EQ(rows.back().name, want.back().name);
        SetLocation("0", "0", "0");
        ASSERT_TRUE(ReadCityCoordinates(keys.back().c_str(), Location));
        EXPECT_EQ(Location.longitude, longitude);
        LoadDataFile(Location);
        ASSERT_TRUE(SaveDataFile(Location, rows));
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
        const std::vector<SatelliteEntry> rows = LoadDataFile(Location);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, datafile::Utf8ToGbk(utf8));
        EXPECT_TRUE(ReadCityCoordinates(rows[0].name.c_str(), Location));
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
                if (SaveDataFile(Location, rows))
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
    ASSERT_TRUE(SaveDataFile(Location, {}));
    for (const std::string &name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(std::filesystem::exists(name)) << name;

    // Kills in the middle of large saves leave nothing after a clean one:
    // one while the new file is surely half-way (held in its flush), and
    // others at moments left to chance.
    const std::vector<SatelliteEntry> rows(50000, {"100.5", "a satellite with a rather long name"});
    const auto ours = [&] {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".Satellite.ini.new-", 0) == 0 && std::find(kept.begin(), kept.end(), name) == kept.end())
                names.push_back(name);
        }
        return names;
    };
    HeldSave writer([&] { return SaveDataFile(Location, rows) ? 0 : 1; });
    ASSERT_TRUE(writer.Reached());
    const pid_t killed = writer.Pid();
    writer.Kill();
    EXPECT_EQ(ours(), std::vector<std::string>{".Satellite.ini.new-" + std::to_string(killed) + "-0"})
        << "the kill came in the middle of the write";
    for (int kill_after_us : {500, 2000, 5000, 10000, 20000}) {
        const pid_t child = fork();
        if (child == 0) {
            for (;;)
                SaveDataFile(Location, rows);
        }
        usleep(static_cast<useconds_t>(kill_after_us));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(SaveDataFile(Location, {}));
    EXPECT_EQ(ours(), std::vector<std::string>{});
    for (const std::string &name : kept)
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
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
        EXPECT_TRUE(LoadDataFile(Location).empty());
        EXPECT_EQ(DataFileRefusal(), c.refusal);
        EXPECT_STREQ(Location.city, "0");
        EXPECT_FALSE(ReadCityCoordinates("A", Location));
        EXPECT_FALSE(DataFileChangedSinceLoad()) << "the save itself refuses";
        errno = 0;
        EXPECT_FALSE(SaveDataFile(Location, {{"1", "x"}}));
        EXPECT_EQ(errno, c.save_error);
        struct stat after;
        ASSERT_EQ(stat("Satellite.ini", &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    // Just below the limit is still a data file.
    std::filesystem::remove("Satellite.ini");
    Put("Satellite.ini", "[Location]\nCity=A\n" + std::string(DataFileLimit - 18, ';'));
    LoadDataFile(Location);
    EXPECT_EQ(DataFileRefusal(), 0);
    EXPECT_STREQ(Location.city, "A");
}

#if !defined(__SANITIZE_ADDRESS__)
// Running out of memory while loading refuses the file instead of ending the
// program.
TEST_F(DataFileTest, RunningOutOfMemoryRefusesTheFile)
{
    LoadDataFile(Location); // lets go of what an earlier load holds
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
        const bool empty = LoadDataFile(Location).empty();
        return empty && DataFileRefusal() == ENOMEM ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}
#endif

// A save flushes the new file before it takes the old one's place; and a
// folder that was not flushed may lose the rename in a power failure, so
// then the save says it failed.
TEST_F(DataFileTest, ASaveFlushesTheNewFileBeforeTheRenameAndThenTheFolder)
{
    const std::string before = "[Location]\nCity=old\n";
    Put("Satellite.ini", before);
    file_flushes = {0, 0, before};
    SetLocation("new", "1", "2");
    ASSERT_TRUE(SaveDataFile(Location, {}));
    EXPECT_EQ(file_flushes.count, 1);
    EXPECT_EQ(file_flushes.before_rename, 1);

    Put("Satellite.ini", before);
    fail_directory_flush = true;
    errno = 0;
    const bool saved = SaveDataFile(Location, {});
    const int error = errno;
    fail_directory_flush = false;
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, EIO);
    EXPECT_EQ(LastSaveProblem(), SaveProblem::NotFlushed);
    EXPECT_EQ(Slurp("Satellite.ini"), "[Location]\nCity=new\nX=1\nY=2\n");
    ASSERT_TRUE(SaveDataFile(Location, {}));
    EXPECT_EQ(LastSaveProblem(), SaveProblem::None);
}

// A second process that saves the same file, or an editor, is noticed
// before this one overwrites the satellite list; touching the file or our
// own save is not a change.
TEST_F(DataFileTest, ASaveByAnotherProcessIsNoticed)
{
    const std::string file = "[Location]\nCity=A\n[Satellite]\n1=1,a\n2=2,b\n[City]\nA=1,2\n";
    Put("Satellite.ini", file);
    std::vector<SatelliteEntry> rows = LoadDataFile(Location);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(DataFileChangedSinceLoad());
    ASSERT_EQ(utimensat(AT_FDCWD, "Satellite.ini", nullptr, 0), 0);
    EXPECT_FALSE(DataFileChangedSinceLoad()) << "a new time alone";

    // The other window deletes satellite b and leaves.
    EXPECT_EQ(InChild([] {
                  std::vector<SatelliteEntry> theirs = LoadDataFile(Location);
                  theirs.pop_back();
                  return SaveDataFile(Location, theirs) ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(DataFileChangedSinceLoad());
    ASSERT_TRUE(SaveDataFile(Location, rows)); // the user chose to save all the same
    EXPECT_FALSE(DataFileChangedSinceLoad());

    struct Case {
        const char *what;
        std::function<void()> change;
        bool changed;
    } cases[] = {
        {"an editor adds a city", [&] { Put("Satellite.ini", file + "B=3,4\n"); }, true},
        {"an editor changes a name, same size",
         [&] {
             Put("Satellite.ini", file.substr(0, file.find("1=1,a")) + "1=1,z" + file.substr(file.find("1=1,a") + 5));
         },
         true},
        {"the file is deleted", [] { std::filesystem::remove("Satellite.ini"); }, true},
        {"the same bytes written again", [&] { Put("Satellite.ini", file); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put("Satellite.ini", file);
        LoadDataFile(Location);
        c.change();
        EXPECT_EQ(DataFileChangedSinceLoad(), c.changed);
    }
    // A file that did not exist at start and does now, or one refused then.
    std::filesystem::remove("Satellite.ini");
    LoadDataFile(Location);
    EXPECT_FALSE(DataFileChangedSinceLoad());
    Put("Satellite.ini", file);
    EXPECT_TRUE(DataFileChangedSinceLoad());
    std::filesystem::create_symlink("/proc/self/pagemap", "big.ini");
    std::filesystem::rename("big.ini", "Satellite.ini");
    LoadDataFile(Location);
    Put("Satellite.ini.tmp", file);
    std::filesystem::rename("Satellite.ini.tmp", "Satellite.ini");
    EXPECT_TRUE(DataFileChangedSinceLoad());
}

namespace {

// A folder on a file system that can be filled up and freed again: a tiny
// tmpfs where we may mount one, otherwise a file-size limit, which makes the
// writes fail the same way.
class TinyDisk {
public:
    explicit TinyDisk(const std::string &folder) : folder_(folder)
    {
        std::filesystem::create_directory(folder);
        mounted_ = geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TinyDisk()
    {
        Free();
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    // The error a save gets on the full disk.
    int Error() const { return mounted_ ? ENOSPC : EFBIG; }
    void Fill()
    {
        if (!mounted_) {
            getrlimit(RLIMIT_FSIZE, &old_limit_);
            const rlimit small = {1, old_limit_.rlim_max};
            std::signal(SIGXFSZ, SIG_IGN);
            limited_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
            return;
        }
        const int fd = open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, block.data(), 1) > 0) {
        }
        close(fd);
    }
    void Free()
    {
        if (limited_)
            setrlimit(RLIMIT_FSIZE, &old_limit_);
        limited_ = false;
        std::filesystem::remove(folder_ + "/filler");
    }

private:
    std::string folder_;
    bool mounted_ = false, limited_ = false;
    rlimit old_limit_{};
};

} // namespace

// Every attempt to save looks at the file under the lock: a retry after a
// failed save (a full disk) does not replace what an editor saved in the
// meantime unless the user agrees to replace that very version, and a
// change after that is asked about again.
TEST_F(DataFileTest, EverySaveAttemptLooksForAnotherWritersChange)
{
    TinyDisk disk((dir_ / "disk").string());
    ASSERT_EQ(chdir("disk"), 0);
    const std::string file = "[Location]\nCity=A\n[Satellite]\n1=1,a\n2=2,b\n";
    Put("Satellite.ini", file);
    const std::vector<SatelliteEntry> rows = LoadDataFile(Location);
    SetLocation("A", "0", "0");

    disk.Fill();
    errno = 0;
    EXPECT_EQ(SaveDataFileUnlessChanged(Location, rows, nullptr, nullptr), SaveOutcome::Failed);
    EXPECT_EQ(errno, disk.Error());
    disk.Free();
    const std::string edited = file + "3=110.0,Editor Sat\n";
    Put("Satellite.ini", edited);

    struct Attempt {
        const char *what;
        std::function<void()> before;
        bool agreed; // to replace the version found by the attempt before
        SaveOutcome outcome;
        std::string after;
    };
    DataFileVersion found;
    const Attempt attempts[] = {
        {"the retry finds the editor's line", [] {}, false, SaveOutcome::Changed, edited},
        {"the editor saves again after the question", [&] { Put("Satellite.ini", edited + "4=5,x\n"); }, true,
         SaveOutcome::Changed, edited + "4=5,x\n"},
        {"the version the user agreed to replace", [] {}, true, SaveOutcome::Saved,
         "[Location]\nCity=A\nX=0\nY=0\n[Satellite]\n1=1,a\n2=2,b\n"},
        {"our own save is no change", [] {}, false, SaveOutcome::Saved,
         "[Location]\nCity=A\nX=0\nY=0\n[Satellite]\n1=1,a\n2=2,b\n"},
    };
    for (const Attempt &a : attempts) {
        SCOPED_TRACE(a.what);
        a.before();
        const DataFileVersion agreed = found;
        EXPECT_EQ(SaveDataFileUnlessChanged(Location, rows, a.agreed ? &agreed : nullptr, &found), a.outcome);
        EXPECT_EQ(Slurp("Satellite.ini"), a.after);
    }
    ASSERT_EQ(chdir(dir_.c_str()), 0);
}

// Two windows closing at the same moment: the second save waits while the
// first one is between its look at the file and its rename, then sees the
// first one's file and writes nothing. A lock that is never let go makes
// the save fail with a reason instead of waiting for ever.
TEST_F(DataFileTest, ASaveWaitsForAnotherSaveAndThenSeesItsChange)
{
    const std::string file = "[Location]\nCity=A\n[Satellite]\n1=1,a\n2=2,b\n";
    Put("Satellite.ini", file);
    const std::vector<SatelliteEntry> rows = LoadDataFile(Location);
    HeldSave other([] {
        std::vector<SatelliteEntry> theirs = LoadDataFile(Location);
        theirs.pop_back();
        return SaveDataFileUnlessChanged(Location, theirs, nullptr, nullptr) == SaveOutcome::Saved ? 0 : 1;
    });
    ASSERT_TRUE(other.Reached()); // the other save is half-way
    int status = -1;
    std::thread release([&] {
        usleep(300000);
        status = other.Finish();
    });
    DataFileVersion found;
    const SaveOutcome mine = SaveDataFileUnlessChanged(Location, rows, nullptr, &found);
    release.join();
    EXPECT_EQ(status, 0) << "the other window saved";
    EXPECT_EQ(mine, SaveOutcome::Changed);
    const std::string theirs = Slurp("Satellite.ini");
    EXPECT_EQ(theirs, "[Location]\nCity=A\nX=0\nY=0\n[Satellite]\n1=1,a\n");
    EXPECT_EQ(found.size, theirs.size());

    // A holder that keeps the lock.
    const int folder = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    errno = 0;
    EXPECT_FALSE(SaveDataFile(Location, rows));
    EXPECT_EQ(errno, EBUSY);
    close(folder);
    EXPECT_EQ(Slurp("Satellite.ini"), theirs);
}

// A save keeps the file's owner where it may, and its group and mode
// always: root's save leaves another user's file to that user, and a member
// of the file's group who saves it (and so becomes its owner) leaves it to
// the group, so that the others of the group can still write it.
TEST_F(DataFileTest, ASaveKeepsTheFilesOwnerOrAtLeastItsGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users can only be made by root";
    constexpr uid_t alice = 41001, bob = 41002;
    constexpr gid_t staff = 41000, bobs = 41003;
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(mkdir("shared", 0775), 0);
    ASSERT_EQ(chown("shared", 0, staff), 0);
    ASSERT_EQ(chmod("shared", 0775), 0); // no set-group-id: new files take the maker's group
    struct Case {
        const char *what;
        uid_t uid;
        gid_t gid;
        std::vector<gid_t> groups;
        uid_t owner;
    } cases[] = {
        {"root saves alice's file", static_cast<uid_t>(-1), 0, {}, alice},
        {"bob of alice's group saves it", bob, bobs, {staff}, bob},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put("shared/Satellite.ini", "[Location]\nCity=old\n");
        ASSERT_EQ(chown("shared/Satellite.ini", alice, staff), 0);
        ASSERT_EQ(chmod("shared/Satellite.ini", 0664), 0);
        EXPECT_EQ(InChild(
                      [] {
                          SetLocation("new", "1", "2");
                          return chdir("shared") == 0 && SaveDataFile(Location, {}) ? 0 : 1;
                      },
                      c.uid, c.gid, c.groups),
                  0);
        struct stat st;
        ASSERT_EQ(stat("shared/Satellite.ini", &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, staff);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(Slurp("shared/Satellite.ini"), "[Location]\nCity=new\nX=1\nY=2\n");
    }
}
