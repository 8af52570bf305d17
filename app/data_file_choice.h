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
    // Why the user's folder or copy may not be used (see CheckPrivate in
    // datafile/file_trust.h); nothing there was touched. 0 when it may.
    int refusal = 0;
    // A note for standard error (a Chinese and an English line, GBK, each
    // ending with a line end), such as an environment variable ignored.
    std::string warning;
};

// The per-user directory: $XDG_DATA_HOME/quorvel, or ~/.local/share/quorvel
// when XDG_DATA_HOME is unset, empty or not an absolute path. Empty when
// neither it nor an absolute HOME is known. A relative XDG_DATA_HOME or
// HOME is ignored, and warning (when given) receives a note saying so.
std::string UserDataDirectory(std::string *warning = nullptr);

// The folder of this program's file, from which the shipped data file and
// the window program are found: from the system's record of the running
// program, else from the path it was started by when that is absolute,
// else the folder it is installed in. Never the current folder.
std::string ProgramDirectory();

// The shipped data file, found relative to the program's own directory.
std::string ShippedDataFile(const std::string &programDirectory);

// The file to use: the named one when given; otherwise Satellite.ini in the
// current directory when there is one (a link counts); otherwise the user's
// copy, provided the user's folder and copy are the user's alone (else
// refusal says why). When the user has none yet, seed makes it from the
// shipped file; without seed the shipped file itself is chosen for reading.
// Without a home directory the shipped file is chosen for reading, and the
// current directory's Satellite.ini when seed asks for a file to write.
DataFileChoice ChooseDataFile(const std::string &named, const std::string &programDirectory, bool seed);

// Copies the shipped file to target unless something (a file, a directory,
// a link, even a dangling one) already stands there; makes target's
// directory first. Nothing is ever replaced or written through a link, and
// a half-written copy never appears under target's name; the half-written
// copies of earlier runs that were killed are removed. False, with errno
// telling why, when nothing was made.
bool SeedDataFile(const std::string &shipped, const std::string &target);
