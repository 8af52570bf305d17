// Which files and folders the program trusts with the user's data on a
// machine with other users: links that another user planted in a shared
// folder are not followed, and the user's own data folder must be the
// user's alone.
#pragma once

#include <string>

namespace datafile {

// Reasons of the program's own beyond the system's error numbers, for a
// file or folder it refuses although the system would let it through.
inline constexpr int ForeignLinkError = 0x10000;  // a link another user put in a shared folder
inline constexpr int ForeignOwnerError = 0x10001; // the user's own folder or file belongs to someone else
inline constexpr int OpenToOthersError = 0x10002; // the user's own folder or file may be changed by others
inline constexpr int KernelFileError = 0x10003;   // a file of the kernel (/proc, /sys), not a data file

// Whether a link may be followed: not when it lies in a folder that every
// user may write to and that is sticky (/tmp), unless the link belongs to
// this process's user or to the folder's owner. This is the rule the
// kernel applies with fs.protected_symlinks, which a machine may have
// turned off and which reading a link's target ourselves would bypass.
// linkOwner is the owner of the link, folder the folder it lies in.
bool MayFollowLink(unsigned linkOwner, const std::string &folder);

// Follows the chain of links that path names and checks each with
// MayFollowLink. 0 when the chain may be followed (or path is no link),
// ForeignLinkError when a link may not, ELOOP for a chain without end.
int CheckLinkChain(const std::string &path);

// Whether an open file lies on one of the kernel's file systems (/proc,
// /sys, debugfs, tracefs, securityfs, cgroups): those say their files are
// regular, but they hold the system's state, and writing one changes it.
bool OnKernelFileSystem(int fd);

// Whether the folder or file at path (links followed) is the user's own
// and no one else may write to it: 0, ForeignOwnerError or
// OpenToOthersError, or errno when it cannot be looked at (ENOENT when it
// is not there).
int CheckPrivate(const std::string &path);

} // namespace datafile
