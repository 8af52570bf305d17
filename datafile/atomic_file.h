// Reading a file whole, and replacing one so that a crash, a kill or a full
// disk at any moment leaves either the old contents or the new, never a mix.
#pragma once

#include <string>
#include <string_view>

namespace datafile {

enum class ReadResult { Read, Missing, Failed };

// Reads the whole file (following links) into bytes.
ReadResult ReadWholeFile(const std::string &path, std::string &bytes);

// The file a path finally names once its chain of symbolic links is
// followed (the last link's target need not exist yet). Empty when the chain
// does not end.
std::string FollowLinks(const std::string &path);

// Replaces the file at path (not a link) with bytes: a new file written in
// the same directory, flushed to disk, given the old file's permission bits
// and owner, then renamed over the old one, and the directory flushed.
// Returns false, leaving the old file untouched, when any step fails.
bool ReplaceFile(const std::string &path, std::string_view bytes);

// Whether ReplaceFile waits for the disk. Only measurements turn this off, to
// time the work itself; the program always flushes.
void SetFlushToDisk(bool flush);

} // namespace datafile
