// Reading a file whole within a size limit, and replacing it by a rename,
// or in place where the folder does not allow a new file.
#include "datafile/atomic_file.h"

#include "datafile/file_trust.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

namespace datafile {
namespace {

bool flushToDisk = true;

std::string DirectoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the pieces in order, as many per call as the system takes.
bool WriteAll(int fd, const std::vector<std::string_view> &pieces)
{
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (const std::string_view piece : pieces)
        if (!piece.empty())
            left.push_back({const_cast<char *>(piece.data()), piece.size()});
    std::size_t first = 0;
    while (first < left.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
        ssize_t n = writev(fd, left.data() + first, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Step over what went out; a short write resumes inside a piece.
        auto done = static_cast<std::size_t>(n);
        while (first < left.size() && done >= left[first].iov_len)
            done -= left[first++].iov_len;
        if (done > 0) {
            left[first].iov_base = static_cast<char *>(left[first].iov_base) + done;
            left[first].iov_len -= done;
        }
    }
    return true;
}

// Closes a descriptor without letting the close change errno.
void CloseKeepingErrno(int fd)
{
    const int error = errno;
    close(fd);
    errno = error;
}

} // namespace

SaveLock::SaveLock(const std::string &path)
{
    const int error = errno;
    fd_ = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        held_ = true;
        errno = error;
        return;
    }
    // A save of another window takes well under a second; a holder that
    // keeps it for five is stuck or hostile, and the user is told.
    constexpr int Tries = 500;
    const timespec pause = {0, 10'000'000};
    for (int tries = 0; tries < Tries; ++tries) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            errno = error;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            held_ = true; // no locks on this file system
            errno = error;
            return;
        }
        nanosleep(&pause, nullptr);
    }
    close(fd_);
    fd_ = -1;
    errno = EBUSY;
}

SaveLock::~SaveLock()
{
    if (fd_ >= 0)
        CloseKeepingErrno(fd_); // the lock goes with the descriptor
}

void SetFlushToDisk(bool flush) { flushToDisk = flush; }

ReadResult ReadWholeFile(const std::string &path, std::string &bytes, struct stat *info, std::size_t limit)
{
    bytes.clear();
    // Not blocking on open, so that a pipe in the file's place is refused
    // rather than waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        if (known)
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        CloseKeepingErrno(fd);
        return ReadResult::Failed;
    }
    if (info)
        *info = st;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (st.st_size < 0 || size > limit) {
        close(fd);
        errno = EFBIG;
        return ReadResult::Failed;
    }
    // Read straight into the string, sized from the file with one byte to
    // spare: a byte read into it means the file grew while we read.
    try {
        bytes.resize(size + 1);
    } catch (const std::bad_alloc &) {
        close(fd);
        errno = ENOMEM;
        return ReadResult::Failed;
    }
    std::size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            CloseKeepingErrno(fd);
            bytes.clear();
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    close(fd);
    if (used > size) {
        bytes.clear();
        errno = EAGAIN;
        return ReadResult::Failed;
    }
    bytes.resize(used);
    return ReadResult::Read;
}

std::string FollowLinks(const std::string &path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (!MayFollowLink(st.st_uid, DirectoryOf(current))) {
            errno = ForeignLinkError;
            return {};
        }
        char target[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), target, sizeof target);
        if (n < 0)
            return {};
        if (n == 0 || static_cast<std::size_t>(n) >= sizeof target) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            return {};
        }
        const std::string link(target, static_cast<std::size_t>(n));
        current = link[0] == '/' ? link : DirectoryOf(current) + "/" + link;
    }
    errno = ELOOP;
    return {};
}

namespace {

// Whether a name is one of our temporary names for the file base, and which
// process wrote it.
bool IsTemporaryName(std::string_view name, std::string_view base, pid_t &writer)
{
    const std::string prefix = "." + std::string(base) + ".new-";
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    const std::string_view pid = name.substr(0, dash), attempt = dash == name.npos ? "" : name.substr(dash + 1);
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 9 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(attempt))
        return false;
    writer = static_cast<pid_t>(std::stol(std::string(pid)));
    return writer > 0;
}

// Whether the process may still be writing. A process of another user
// (EPERM) runs as well. A process id used again by a later process keeps the
// file until a later save; the other mistake, removing a file while its
// writer still runs, cannot happen for a writer on this system.
bool Runs(pid_t pid) { return pid == getpid() || kill(pid, 0) == 0 || errno == EPERM; }

// Rewrites the open file from its start with the pieces, cuts it to their
// length and flushes it; false when any step fails.
bool WriteFromStart(int fd, const std::vector<std::string_view> &pieces)
{
    std::size_t total = 0;
    for (const std::string_view piece : pieces)
        total += piece.size();
    if (lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, pieces) || ftruncate(fd, static_cast<off_t>(total)) != 0)
        return false;
    if (flushToDisk && fsync(fd) != 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if (st.st_size != static_cast<off_t>(total)) {
        errno = EIO;
        return false;
    }
    return true;
}

// The second way of saving. A user may be allowed to change the file but
// not the directory that holds it (a shared folder owned by someone else,
// with the file opened up for the group): then no new file can be made next
// to it, and the only way to save is to write the old file over. That is not
// safe against a crash in the middle the way a rename is, so it is used only
// then; a failure on the way puts the old contents back.
ReplaceOutcome RewriteInPlace(const std::string &path, const std::vector<std::string_view> &pieces,
                              std::string_view oldBytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return ReplaceOutcome::Untouched;
    if (WriteFromStart(fd, pieces)) {
        close(fd); // what close could report, the flush has reported already
        return ReplaceOutcome::Replaced;
    }
    const int error = errno;
    const bool restored = WriteFromStart(fd, {oldBytes});
    close(fd);
    errno = error;
    return restored ? ReplaceOutcome::Untouched : ReplaceOutcome::Damaged;
}

} // namespace

int CreateTemporaryBeside(const std::string &path, std::string &temporary)
{
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary =
            DirectoryOf(path) + "/." + base + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1; // errno is EEXIST: every name we tried is taken
}

void RemoveLeftovers(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const int error = errno;
    DIR *dir = opendir(DirectoryOf(path).c_str());
    if (dir == nullptr) {
        errno = error;
        return;
    }
    while (const dirent *entry = readdir(dir)) {
        pid_t writer = 0;
        struct stat st;
        if (IsTemporaryName(entry->d_name, base, writer) && !Runs(writer) &&
            fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
    errno = error;
}

ReplaceOutcome ReplaceFile(const std::string &path, const std::vector<std::string_view> &pieces, const struct stat *old,
                           std::string_view oldBytes)
{
    if (old && !S_ISREG(old->st_mode)) {
        errno = S_ISDIR(old->st_mode) ? EISDIR : EINVAL;
        return ReplaceOutcome::Untouched;
    }
    // A kernel's file (a /sys attribute) is no data file: writing it over,
    // as a save must where its folder takes no new file, would change the
    // system's state instead of saving anything.
    if (old) {
        const int existing = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        const bool kernel = existing >= 0 && OnKernelFileSystem(existing);
        if (existing >= 0)
            close(existing);
        if (kernel) {
            errno = KernelFileError;
            return ReplaceOutcome::Untouched;
        }
    }
    RemoveLeftovers(path);

    const std::string directory = DirectoryOf(path);
    std::string temp;
    const int fd = CreateTemporaryBeside(path, temp);
    if (fd < 0) {
        if (old && (errno == EACCES || errno == EPERM) && access(path.c_str(), W_OK) == 0)
            return RewriteInPlace(path, pieces, oldBytes);
        return ReplaceOutcome::Untouched;
    }

    bool ok = true;
    if (old) {
        // Keep the old file's owner, or at least its group, and always its
        // permission bits.
        if (old->st_uid != geteuid() || old->st_gid != getegid()) {
            // Only a privileged process can give a file away; any member of
            // the file's group can still give it to the group, so that the
            // others who shared it keep their access.
            const int error = errno;
            if (fchown(fd, old->st_uid, old->st_gid) != 0 && old->st_gid != getegid() &&
                fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
                // A group we are not in: the file stays ours and our group's.
            }
            errno = error;
        }
        ok = fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, pieces);
    ok = ok && (!flushToDisk || fsync(fd) == 0);
    if (ok)
        ok = close(fd) == 0;
    else
        CloseKeepingErrno(fd);
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        unlink(temp.c_str());
        errno = error;
        return ReplaceOutcome::Untouched;
    }
    if (flushToDisk) {
        // Without the directory on disk the rename may not last a power
        // failure. A directory we may not open cannot be flushed by us at
        // all, and a file system that cannot flush directories says EINVAL;
        // any other failure is a save that may not have lasted.
        const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            const bool flushed = fsync(dir) == 0 || errno == EINVAL;
            CloseKeepingErrno(dir);
            if (!flushed)
                return ReplaceOutcome::NotFlushed;
        }
    }
    return ReplaceOutcome::Replaced;
}

} // namespace datafile
