#include "datafile/datafile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "datafile/atomic_file.h"
#include "datafile/profile_store.h"

char CityText[SiteTextSize] = "0", LongitudeText[SiteTextSize] = "0", LatitudeText[SiteTextSize] = "0";

namespace {

constexpr const char *kDataFileName = DataFileName;
constexpr std::size_t kLocationSize = SiteTextSize;
constexpr std::size_t kSatelliteSize = CellTextSize;
constexpr std::size_t kCitySize = CityValueSize;
constexpr std::size_t kCoordinateBytes = SiteTextBytes;

void CopyText(char (&buffer)[SiteTextSize], const std::string &text)
{
    const std::size_t n = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Whether we may replace the file we read, with errno telling why not. A
// file without any write permission bit is read-only by the user's choice,
// also for a privileged user; and an ordinary user needs write permission on
// the file itself, although replacing it only takes permission on its
// directory.
bool MayReplace(const std::string &path, const struct stat &st)
{
    if ((st.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return access(path.c_str(), W_OK) == 0;
}

} // namespace

std::vector<SatelliteEntry> LoadDataFile()
{
    std::string bytes;
    datafile::ReadWholeFile(kDataFileName, bytes); // a missing or unreadable file reads as empty
    datafile::ProfileFile file(std::move(bytes));
    CopyText(CityText, file.ReadKey("Location", "City", "0", kLocationSize));
    CopyText(LongitudeText, file.ReadKey("Location", "X", "0", kLocationSize));
    CopyText(LatitudeText, file.ReadKey("Location", "Y", "0", kLocationSize));

    std::vector<SatelliteEntry> entries;
    for (unsigned long n = 1;; ++n) {
        const std::string value = file.ReadKey("Satellite", std::to_string(n), "", kSatelliteSize);
        if (value.empty())
            break;
        // Everything before the first comma is the longitude, everything
        // after it the name; a value without a comma has an empty name.
        const std::size_t comma = value.find(',');
        SatelliteEntry &entry = entries.emplace_back();
        entry.longitude = value.substr(0, comma);
        if (comma != std::string::npos)
            entry.name = value.substr(comma + 1);
    }
    return entries;
}

bool SaveDataFile(const std::vector<SatelliteEntry> &rows)
{
    // Links are written through: the file they lead to is the one replaced.
    // Every way to false leaves errno telling why, for the user.
    const std::string path = datafile::FollowLinks(kDataFileName);
    if (path.empty())
        return false;
    std::string bytes;
    struct stat old;
    const datafile::ReadResult read = datafile::ReadWholeFile(path, bytes, &old);
    if (read == datafile::ReadResult::Failed)
        return false; // what we cannot read we could not keep
    const bool existed = read == datafile::ReadResult::Read;
    if (existed && !MayReplace(path, old))
        return false;

    // The file that results is the one that the writes of the Location keys,
    // the removal of all satellites and the writes of keys 1 to n would
    // leave behind one after another; it is built in memory and written once.
    datafile::ProfileFile file(std::move(bytes));
    file.WriteKey("Location", "City", CityText);
    file.WriteKey("Location", "X", LongitudeText);
    file.WriteKey("Location", "Y", LatitudeText);
    // The row texts are zero-terminated texts of the table.
    file.ReplaceSectionPairs("Satellite", rows.size(), [&](std::size_t i) {
        return std::pair<std::string_view, std::string_view>(rows[i].longitude, rows[i].name);
    });
    return datafile::ReplaceFile(path, file.Pieces(), existed ? &old : nullptr);
}

bool ReadCityCoordinates(const char *name)
{
    if (name == nullptr)
        return false;
    std::string bytes;
    if (datafile::ReadWholeFile(kDataFileName, bytes) != datafile::ReadResult::Read)
        return false;
    std::string_view raw;
    bool utf8 = false;
    if (!datafile::FindProfileValue(bytes, "City", name, raw, utf8))
        return false;
    const std::string value = datafile::DeliverValue(raw, utf8, kCitySize);
    if (value.empty())
        return false;

    // Longitude: the bytes before the first comma, blanks left out, at most
    // 19 of them.
    std::string longitude, latitude;
    std::size_t i = 0;
    for (; i < value.size() && value[i] != ',' && longitude.size() < kCoordinateBytes; ++i)
        if (value[i] != ' ')
            longitude += value[i];
    // A longitude cut at 19 bytes does not move the separator: the latitude
    // still starts after the first comma.
    i = value.find(',', i);
    if (i != std::string::npos) {
        // Latitude: what follows, blanks and further commas left out.
        for (++i; i < value.size() && latitude.size() < kCoordinateBytes; ++i)
            if (value[i] != ' ' && value[i] != ',')
                latitude += value[i];
    }
    CopyText(LongitudeText, longitude);
    CopyText(LatitudeText, latitude);
    return true;
}
