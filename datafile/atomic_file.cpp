#include "datafile/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace datafile {
namespace {

bool flush_to_disk = true;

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

void SetFlushToDisk(bool flush) { flush_to_disk = flush; }

ReadResult ReadWholeFile(const std::string &path, std::string &bytes, struct stat *info)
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
    // Read straight into the string, sized from the file; it may still grow
    // or shrink while we read.
    std::size_t capacity = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 64 * 1024;
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(std::max(capacity, bytes.size() * 2));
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

bool ReplaceFile(const std::string &path, const std::vector<std::string_view> &pieces, const struct stat *old)
{
    if (old && !S_ISREG(old->st_mode)) {
        errno = S_ISDIR(old->st_mode) ? EISDIR : EINVAL;
        return false;
    }

    const std::string directory = DirectoryOf(path);
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = directory + "/." + base + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false; // errno is EEXIST: every name we tried is taken

    bool ok = true;
    if (old) {
        // Keep the old file's owner where we may (only a privileged process
        // can give a file away) and always its permission bits.
        if (old->st_uid != geteuid() || old->st_gid != getegid()) {
            const int error = errno;
            (void)!fchown(fd, old->st_uid, old->st_gid);
            errno = error;
        }
        ok = fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, pieces);
    ok = ok && (!flush_to_disk || fsync(fd) == 0);
    if (ok)
        ok = close(fd) == 0;
    else
        CloseKeepingErrno(fd);
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        unlink(temp.c_str());
        errno = error;
        return false;
    }
    if (flush_to_disk) {
        const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    return true;
}

} // namespace datafile
