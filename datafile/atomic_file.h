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
// waiting for a writer or reading without end.
ReadResult ReadWholeFile(const std::string &path, std::string &bytes, struct stat *info = nullptr);

// The file a path finally names once its chain of symbolic links is
// followed (the last link's target need not exist yet). Empty when the chain
// does not end (ELOOP) or a link cannot be read.
std::string FollowLinks(const std::string &path);

// Replaces the file at path (not a link) with the pieces, written one after
// another: a new file written in the same directory, flushed to disk, given
// the old file's permission bits and owner (old, when the file existed), then
// renamed over the old one, and the directory flushed. Returns false,
// leaving the old file untouched, when any step fails.
bool ReplaceFile(const std::string &path, const std::vector<std::string_view> &pieces, const struct stat *old);

// Whether ReplaceFile waits for the disk. Only measurements turn this off, to
// time the work itself; the program always flushes.
void SetFlushToDisk(bool flush);

} // namespace datafile
