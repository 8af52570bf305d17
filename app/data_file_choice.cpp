// Finding the user's Satellite.ini: the portable file in
// the current directory, or the per-user copy seeded from the shipped one.
#include "app/data_file_choice.h"

#include "app/message_text.h"
#include "datafile/atomic_file.h"
#include "datafile/datafile.h"
#include "datafile/file_trust.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Makes the directory and its missing parents, as the data directories'
// convention asks, readable by the user alone.
bool MakeDirectories(const std::string &directory)
{
    struct stat st;
    if (stat(directory.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    const std::size_t slash = directory.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(directory.substr(0, slash)))
        return false;
    return mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

} // namespace

std::string UserDataDirectory(std::string *warning)
{
    // A relative folder would be taken from wherever the program happens
    // to start, so it is no folder of the user's at all.
    auto ignored = [warning](const char *name, const char *value) {
        if (warning)
            *warning += std::string("quorvel: 环境变量 ") + name + " 不是绝对路径，已忽略：" + EchoArgument(value) +
                        "\nquorvel: " + name + " is not an absolute path and is ignored: " + EchoArgument(value) + "\n";
    };
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/quorvel";
    if (data && data[0] != '\0')
        ignored("XDG_DATA_HOME", data);
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/quorvel";
    if (home && home[0] != '\0')
        ignored("HOME", home);
    return {};
}

std::string ProgramDirectory()
{
    std::string file;
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        file.assign(path, std::size_t(n));
    } else {
        const auto *started = reinterpret_cast<const char *>(getauxval(AT_EXECFN));
        if (started && started[0] == '/')
            file = started;
    }
    const std::size_t slash = file.find_last_of('/');
    if (file.empty() || slash == std::string::npos)
        return QUORVEL_INSTALL_BINDIR;
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

std::string ShippedDataFile(const std::string &programDirectory)
{
    return programDirectory + "/" QUORVEL_BIN_TO_DATA "/" + DataFileName;
}

DataFileChoice ChooseDataFile(const std::string &named, const std::string &programDirectory, bool seed)
{
    if (!named.empty())
        return {DataFileKind::Named, named, false, 0, {}};
    if (Exists(DataFileName))
        return {DataFileKind::Portable, DataFileName, false, 0, {}};
    DataFileChoice choice;
    const std::string directory = UserDataDirectory(&choice.warning);
    const std::string shipped = ShippedDataFile(programDirectory);
    if (directory.empty()) {
        choice.kind = seed || !Exists(shipped) ? DataFileKind::None : DataFileKind::Shipped;
        choice.path = choice.kind == DataFileKind::Shipped ? shipped : std::string(DataFileName);
        return choice;
    }
    choice.kind = DataFileKind::PerUser;
    choice.path = directory + "/" + DataFileName;
    // Another user who owns or may write the folder or the copy could swap
    // the file under the window's save; neither is used then. A folder or
    // copy not made yet is no reason to refuse.
    for (const std::string &own : {directory, choice.path}) {
        const int problem = datafile::CheckPrivate(own);
        if (problem != 0 && problem != ENOENT) {
            choice.refusal = problem;
            return choice;
        }
    }
    if (Exists(choice.path))
        return choice;
    if (!seed) {
        if (Exists(shipped)) {
            choice.kind = DataFileKind::Shipped;
            choice.path = shipped;
        } else {
            choice.kind = DataFileKind::None;
        }
        return choice;
    }
    // Without a copy the window still runs, and its save at exit makes one.
    choice.seeded = SeedDataFile(shipped, choice.path);
    return choice;
}

bool SeedDataFile(const std::string &shipped, const std::string &target)
{
    std::string bytes;
    if (datafile::ReadWholeFile(shipped, bytes, nullptr, DataFileLimit) != datafile::ReadResult::Read)
        return false;
    const std::size_t slash = target.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    if (Exists(target)) {
        errno = EEXIST;
        return false;
    }
    if (!MakeDirectories(directory))
        return false;

    // The copy is written under a name of its own and moved into place only
    // if the place is still free, so a user's file or link that appears
    // meanwhile is kept, and a broken copy is never taken for the user's.
    datafile::RemoveLeftovers(target);
    std::string temporary;
    const int fd = datafile::CreateTemporaryBeside(target, temporary);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) {
        ok = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
        // File systems without the no-replace rename: a hard link fails
        // just as well when the name is taken.
        if (!ok && errno == EINVAL)
            ok = link(temporary.c_str(), target.c_str()) == 0;
    }
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return ok;
}
