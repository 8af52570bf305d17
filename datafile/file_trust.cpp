// The rule for links in shared folders and the check of the user's own
// data folder.
#include "datafile/file_trust.h"

#include <linux/magic.h>
#include <sys/statfs.h>

#include "datafile/atomic_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace datafile {

bool MayFollowLink(unsigned linkOwner, const std::string &folder)
{
    struct stat st;
    if (stat(folder.c_str(), &st) != 0)
        return false; // a folder we cannot look at is trusted with nothing
    const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
    return !shared || linkOwner == geteuid() || linkOwner == st.st_uid;
}

int CheckLinkChain(const std::string &path)
{
    errno = 0;
    return FollowLinks(path).empty() ? errno : 0;
}

int CheckPrivate(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno;
    if (st.st_uid != geteuid())
        return ForeignOwnerError;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return OpenToOthersError;
    return 0;
}

bool OnKernelFileSystem(int fd)
{
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0)
        return false;
    switch (fs.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace datafile
