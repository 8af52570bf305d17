// Which Satellite.ini the program reads and writes, and the first copy of
// the shipped file into the user's data directory.
#pragma once

#include <string>

enum class DataFileKind {
    Named,    // given on the command line
    Portable, // Satellite.ini in the current directory
    PerUser,  // the user's own copy in the data directory
    Shipped,  // the file that came with the program, read only
    None,     // no file at all
};

struct DataFileChoice {
    DataFileKind kind = DataFileKind::None;
    std::string path;
    bool seeded = false; // the user's copy was made just now
};

// The per-user directory: $XDG_DATA_HOME/quorvel, or ~/.local/share/quorvel
// when XDG_DATA_HOME is unset, empty or not an absolute path. Empty when
// neither it nor HOME is known.
std::string UserDataDirectory();

// The shipped data file, found relative to the program's own directory.
std::string ShippedDataFile(const std::string &programDirectory);

// The file to use: the named one when given; otherwise Satellite.ini in the
// current directory when there is one (a link counts); otherwise the user's
// copy. When the user has none yet, seed makes it from the shipped file;
// without seed the shipped file itself is chosen for reading. Without a
// home directory the current directory's Satellite.ini is chosen.
DataFileChoice ChooseDataFile(const std::string &named, const std::string &programDirectory, bool seed);

// Copies the shipped file to target unless something (a file, a directory,
// a link, even a dangling one) already stands there; makes target's
// directory first. Nothing is ever replaced or written through a link, and
// a half-written copy never appears under target's name. False, with errno
// telling why, when nothing was made.
bool SeedDataFile(const std::string &shipped, const std::string &target);
