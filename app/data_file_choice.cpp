// Finding the user's Satellite.ini: the portable file in
// the current directory, or the per-user copy seeded from the shipped one.
#include "app/data_file_choice.h"

#include "datafile/atomic_file.h"
#include "datafile/datafile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

std::string UserDataDirectory()
{
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/quorvel";
    const char *home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/.local/share/quorvel";
    return {};
}

std::string ShippedDataFile(const std::string &programDirectory)
{
    return programDirectory + "/" QUORVEL_BIN_TO_DATA "/" + DataFileName;
}

DataFileChoice ChooseDataFile(const std::string &named, const std::string &programDirectory, bool seed)
{
    if (!named.empty())
        return {DataFileKind::Named, named, false};
    if (Exists(DataFileName))
        return {DataFileKind::Portable, DataFileName, false};
    const std::string directory = UserDataDirectory();
    if (directory.empty())
        return {DataFileKind::None, DataFileName, false};
    const std::string user = directory + "/" + DataFileName;
    if (Exists(user))
        return {DataFileKind::PerUser, user, false};
    const std::string shipped = ShippedDataFile(programDirectory);
    if (!seed)
        return Exists(shipped) ? DataFileChoice{DataFileKind::Shipped, shipped, false}
                               : DataFileChoice{DataFileKind::None, user, false};
    // Without a copy the window still runs, and its save at exit makes one.
    return {DataFileKind::PerUser, user, SeedDataFile(shipped, user)};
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
    std::string temporary = directory + "/.Satellite.ini.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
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
