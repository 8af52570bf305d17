// Reading a file whole, and replacing one so that a crash, a kill or a full
// disk at any moment leaves either the old contents or the new, never a mix.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace datafile {

enum class ReadResult { Read, Missing, Failed };

// Every failure below leaves errno telling why, for the user's eyes.

// Reads the whole file (following links) into bytes; info, when given,
// receives the file's status. Only a regular file is read: a directory fails
// with EISDIR and any other kind (a pipe, a device) with EINVAL, without
// waiting for a writer or reading without end. A file larger than limit
// fails with EFBIG before anything is read, and one that holds more bytes
// than its size said at the start (it grows while we read, or it is a
// kernel file without a size) with EAGAIN; so no more than its size plus one
// byte is ever held. Running out of memory fails with ENOMEM.
ReadResult ReadWholeFile(const std::string &path, std::string &bytes, struct stat *info, std::size_t limit);

// The file a path finally names once its chain of symbolic links is
// followed (the last link's target need not exist yet). Empty when the chain
// does not end (ELOOP), a link cannot be read, or a link lies in a shared
// folder that another user could have planted it in (ForeignLinkError, see
// MayFollowLink).
std::string FollowLinks(const std::string &path);

enum class ReplaceOutcome {
    Replaced,   // the new contents are in place and on disk
    Untouched,  // it failed; the old contents are there as they were
    NotFlushed, // the new contents are in place, but the directory could not be flushed
    Damaged,    // a rewrite in place failed and the old contents could not be put back
};

// Replaces the file at path (not a link) with the pieces, written one after
// another: a new file written in the same directory, flushed to disk, given
// the old file's permission bits and owner (old, when the file existed; a
// user who may not give the file away keeps at least its group), then
// renamed over the old one, and the directory flushed. When the directory
// does not let us make the new file but the old file may be written, the old
// file is rewritten in place instead, and oldBytes (its contents) are
// written back should that fail. Before all this, the temporary files that
// writers no longer running left in the directory are removed. Every
// outcome but Replaced leaves errno telling why.
ReplaceOutcome ReplaceFile(const std::string &path, const std::vector<std::string_view> &pieces, const struct stat *old,
                           std::string_view oldBytes);

// Makes a new, empty file beside path under a temporary name that carries
// this process's id (so that RemoveLeftovers can tell when its writer has
// ended), with the permissions 0666 less the umask, and returns it open for
// writing, its name in temporary; -1 with errno when none could be made.
int CreateTemporaryBeside(const std::string &path, std::string &temporary);

// Removes the temporary files of earlier replacements of the file at path
// (and of first copies made for it) whose writing process has ended.
void RemoveLeftovers(const std::string &path);

// An advisory lock (flock) on the folder that holds the file at path, held
// by every save from its look at the file to the rename, so that two saves
// of the file never interleave. The lock lives with the descriptor, so a
// crash or a kill cannot leave it stuck, and it makes no file. Another
// holder is waited for up to a few seconds. Where the folder cannot be
// opened or the file system has no such locks, the save goes on unlocked:
// it is no worse off than a save by a program that never locks.
class SaveLock {
public:
    explicit SaveLock(const std::string &path);
    ~SaveLock();
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    // False, with errno EBUSY, when another process kept the lock all that
    // time.
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Whether ReplaceFile waits for the disk. Only measurements turn this off, to
// time the work itself; the program always flushes.
void SetFlushToDisk(bool flush);

} // namespace datafile
