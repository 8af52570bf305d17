// The data file: the last site, the satellite list and the hand-kept city
// table. Satellite.ini in the current directory unless another path is set.
#pragma once

#include "core/field_limits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One satellite as it passes between the table and the file (GBK texts).
struct SatelliteEntry {
    std::string longitude;
    std::string name;
};

// The site as the file's [Location] holds it: the city and the two
// coordinates as texts (GBK, zero-terminated), "0" where nothing was read.
struct LocationTexts {
    char city[SiteTextSize] = "0";
    char longitude[SiteTextSize] = "0";
    char latitude[SiteTextSize] = "0";
};

// The data file's name; the default path is this name in the current directory.
inline constexpr char DataFileName[] = "Satellite.ini";

// The largest file taken for a data file: far above what 100,000 satellites
// and 100,000 cities need, and far below what the memory of a desktop holds.
constexpr std::size_t DataFileLimit = std::size_t{64} << 20;

// The file every operation below reads and writes. A relative path is taken
// from the current directory at each access; an empty one means the default.
void SetDataFilePath(const std::string &path);
const std::string &DataFilePath();

// Reads the Location texts into location and returns the satellites.
std::vector<SatelliteEntry> LoadDataFile(LocationTexts &location);

// Why the last LoadDataFile refused a file that is there: EFBIG when it is
// larger than DataFileLimit, EAGAIN when it grew while it was read, ENOMEM
// when the memory ran out, datafile::ForeignLinkError when it is reached
// through a link that another user may have planted (then neither lookups
// nor saves go through it). 0 when the file was read, or is missing, or
// could not be opened (then the defaults apply without a word).
int DataFileRefusal();

// Why the last LoadDataFile did not read the file, whatever the reason
// (an errno, or one of the refusals above); 0 when it was read or is missing.
int DataFileReadError();

// The contents of the data file at one moment, told apart by their size and
// a digest of their bytes; or that the file was missing, or could not be
// read.
struct DataFileVersion {
    enum class State { Missing, Read, Unread } state = State::Missing;
    std::size_t size = 0;
    std::uint64_t digest = 0;
    friend bool operator==(const DataFileVersion &, const DataFileVersion &) = default;
};

// Whether the file now holds other bytes than the last LoadDataFile read (or
// the last save wrote): another window or an editor changed it, or it was
// not read at all. A file that cannot be read now counts as unchanged; the
// save will say why it fails.
bool DataFileChangedSinceLoad();

// Writes the location's texts and replaces the satellite list. Returns true when
// the file was written; on failure the old file is left untouched, except
// where LastSaveProblem says otherwise, and errno tells why. Rows that still
// show the cut texts of an entry too long for the table are written back
// as that whole entry. Every save holds the folder's save lock (see
// datafile::SaveLock) from its reading of the file to the rename.
bool SaveDataFile(const LocationTexts &location, const std::vector<SatelliteEntry> &rows);

enum class SaveOutcome {
    Saved,
    Failed,  // as a false SaveDataFile
    Changed, // nothing written: the file is not the one last loaded or saved
};

// SaveDataFile, but only while the file on disk, looked at under the save
// lock, is the version last loaded or saved, or the version accepted (when
// given) that the user agreed to replace. Otherwise nothing is written and
// found (when given) receives the version now there. Each attempt checks
// anew, so a retry after a failure never replaces what another writer saved
// in the meantime.
SaveOutcome SaveDataFileUnlessChanged(const LocationTexts &location, const std::vector<SatelliteEntry> &rows,
                                      const DataFileVersion *accepted, DataFileVersion *found);

enum class SaveProblem {
    None,
    NotFlushed, // the new file is in place, but its directory could not be flushed to disk
    Damaged,    // a rewrite in place failed and the old contents could not be put back
};

// What the last failed SaveDataFile left behind beyond the plain failure.
SaveProblem LastSaveProblem();

// Looks the name up in the City section. When found, the location's
// longitude and latitude receive its coordinates.
bool ReadCityCoordinates(const char *name, LocationTexts &location);
