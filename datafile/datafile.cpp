// The three operations on Satellite.ini: loading the site and the satellite
// list at start, looking up a city, and saving at exit; and what the window
// is told about a file it refused or that changed under it.
#include "datafile/datafile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "datafile/atomic_file.h"
#include "datafile/file_trust.h"
#include "datafile/profile_store.h"

char CityText[SiteTextSize] = "0", LongitudeText[SiteTextSize] = "0", LatitudeText[SiteTextSize] = "0";

namespace {

std::string dataFilePath = DataFileName;
constexpr std::size_t LocationSize = SiteTextSize;
constexpr std::size_t SatelliteSize = CellTextSize;
constexpr std::size_t CitySize = CityValueSize;
constexpr std::size_t CoordinateBytes = SiteTextBytes;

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

// A 64-bit digest of bytes that may come in pieces, the same however they
// are cut, to tell whether the file is still the one we read. Four lanes of
// eight bytes are mixed side by side, so that it keeps up with the disk.
class ContentDigest {
public:
    void Add(std::string_view bytes)
    {
        size_ += bytes.size();
        if (pendingSize_ != 0) {
            const std::size_t n = std::min(bytes.size(), BlockSize - pendingSize_);
            std::memcpy(pending_ + pendingSize_, bytes.data(), n);
            pendingSize_ += n;
            bytes.remove_prefix(n);
            if (pendingSize_ < BlockSize)
                return;
            Block(pending_);
            pendingSize_ = 0;
        }
        for (; bytes.size() >= BlockSize; bytes.remove_prefix(BlockSize))
            Block(bytes.data());
        std::memcpy(pending_, bytes.data(), bytes.size());
        pendingSize_ = bytes.size();
    }
    std::uint64_t Value() const
    {
        ContentDigest last = *this;
        std::memset(last.pending_ + pendingSize_, 0, BlockSize - pendingSize_);
        last.Block(last.pending_);
        std::uint64_t h = size_;
        for (const std::uint64_t lane : last.lanes_)
            h = Mix(h ^ lane);
        return h;
    }
    std::size_t Size() const { return size_; }

private:
    static constexpr std::size_t BlockSize = 32;
    static std::uint64_t Mix(std::uint64_t h)
    {
        h *= 0x9E3779B97F4A7C15ULL;
        return h ^ (h >> 29);
    }
    void Block(const char *block)
    {
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint64_t word;
            std::memcpy(&word, block + 8 * i, 8);
            lanes_[i] = Mix(lanes_[i] ^ word);
        }
    }
    std::uint64_t lanes_[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                               0x082EFA98EC4E6C89ULL};
    char pending_[BlockSize] = {};
    std::size_t pendingSize_ = 0;
    std::size_t size_ = 0;
};

// The file as the window last knew it: as loaded, or as last saved.
struct KnownFile {
    enum class State { Missing, Read, Unread } state = State::Missing;
    std::size_t size = 0;
    std::uint64_t digest = 0;
};
KnownFile known;
int refusal = 0;
int readError = 0;
SaveProblem saveProblem = SaveProblem::None;

KnownFile Know(datafile::ReadResult read, std::string_view bytes)
{
    KnownFile file;
    if (read == datafile::ReadResult::Missing)
        return file;
    if (read == datafile::ReadResult::Failed) {
        file.state = KnownFile::State::Unread;
        return file;
    }
    ContentDigest digest;
    digest.Add(bytes);
    file.state = KnownFile::State::Read;
    file.size = bytes.size();
    file.digest = digest.Value();
    return file;
}

// The file of the last lookup (or of the load), parsed, with its encoding
// decided and the names of each section indexed as they are used. Each
// lookup reads the file anew and uses this only while the bytes are the
// same, so an edit is seen at once, while the costly steps run once per
// version of the file.
std::unique_ptr<datafile::ProfileFile> parsed;

// Indexing the City section costs many lookups' worth of scanning, and
// start-up looks up one name only (several times, as the field reports
// each change twice and its focus too). So the first name looked up in a
// version of the file is found by scanning it, and its value kept for the
// repeats; a second name, as the user types, builds the index.
std::optional<std::string> scannedName; // the one name looked up in this version so far
std::string scannedValue;
bool cityIndexed = false;

// The file changes (or is dropped): its lookups start afresh.
void ForgetParsedFile()
{
    parsed.reset();
    scannedName.reset();
    cityIndexed = false;
}

} // namespace

void SetDataFilePath(const std::string &path) { dataFilePath = path.empty() ? std::string(DataFileName) : path; }

const std::string &DataFilePath() { return dataFilePath; }

std::vector<SatelliteEntry> LoadDataFile()
{
    ForgetParsedFile();
    refusal = 0;
    readError = 0;
    try {
        std::string bytes;
        // A link that another user may have planted is not followed, not
        // even for reading: the window would save over where it leads.
        const int linkProblem = datafile::CheckLinkChain(dataFilePath);
        datafile::ReadResult read = datafile::ReadResult::Failed;
        if (linkProblem == 0)
            read = datafile::ReadWholeFile(dataFilePath, bytes, nullptr, DataFileLimit);
        else
            errno = linkProblem;
        if (read == datafile::ReadResult::Failed) {
            readError = errno;
            if (errno == EFBIG || errno == EAGAIN || errno == ENOMEM || errno == datafile::ForeignLinkError)
                refusal = errno;
        }
        known = Know(read, bytes); // a missing or unreadable file reads as empty
        auto file = std::make_unique<datafile::ProfileFile>(std::move(bytes));
        CopyText(CityText, file->ReadKey("Location", "City", "0", LocationSize));
        CopyText(LongitudeText, file->ReadKey("Location", "X", "0", LocationSize));
        CopyText(LatitudeText, file->ReadKey("Location", "Y", "0", LocationSize));

        // Satellites 1, 2, 3 and so on, up to the first number without a
        // value. Where the section lists them in that order, the n-th entry
        // is the first one of key n (all before it have smaller keys), so
        // it is taken straight from the walk; from the first entry out of
        // order on, each key is looked up.
        std::vector<SatelliteEntry> entries;
        auto add = [&entries](const std::string &value) {
            if (value.empty())
                return false;
            // Everything before the first comma is the longitude, everything
            // after it the name; a value without a comma has an empty name.
            const std::size_t comma = value.find(',');
            SatelliteEntry &entry = entries.emplace_back();
            entry.longitude = value.substr(0, comma);
            if (comma != std::string::npos)
                entry.name = value.substr(comma + 1);
            return true;
        };
        bool ended = false, outOfOrder = false;
        file->ForEachEntry("Satellite", [&](std::string_view key, std::string_view raw) {
            outOfOrder = key != std::to_string(entries.size() + 1);
            if (outOfOrder)
                return false;
            ended = !add(datafile::DeliverValue(raw, file->Utf8(), SatelliteSize));
            return !ended;
        });
        // A walk through every entry, all in order, leaves no key for the
        // next number.
        ended = ended || !outOfOrder;
        for (unsigned long n = entries.size() + 1; !ended; ++n)
            ended = !add(file->ReadKey("Satellite", std::to_string(n), "", SatelliteSize));
        if (read == datafile::ReadResult::Read)
            parsed = std::move(file);
        return entries;
    } catch (const std::bad_alloc &) {
        // A file that does not fit in memory is refused as a whole.
        ForgetParsedFile();
        refusal = ENOMEM;
        known = KnownFile{KnownFile::State::Unread};
        CopyText(CityText, "0");
        CopyText(LongitudeText, "0");
        CopyText(LatitudeText, "0");
        return {};
    }
}

int DataFileRefusal() { return refusal; }

int DataFileReadError() { return readError; }

bool DataFileChangedSinceLoad()
{
    try {
        std::string bytes;
        const datafile::ReadResult read = datafile::ReadWholeFile(dataFilePath, bytes, nullptr, DataFileLimit);
        if (read == datafile::ReadResult::Failed)
            return false;
        const KnownFile now = Know(read, bytes);
        return now.state != known.state || now.size != known.size || now.digest != known.digest;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

SaveProblem LastSaveProblem() { return saveProblem; }

bool SaveDataFile(const std::vector<SatelliteEntry> &rows)
{
    saveProblem = SaveProblem::None;
    try {
        // Links are written through: the file they lead to is the one
        // replaced. Every way to false leaves errno telling why, for the user.
        const std::string path = datafile::FollowLinks(dataFilePath);
        if (path.empty())
            return false;
        std::string bytes;
        struct stat old;
        const datafile::ReadResult read = datafile::ReadWholeFile(path, bytes, &old, DataFileLimit);
        if (read == datafile::ReadResult::Failed)
            return false; // what we cannot read we could not keep
        const bool existed = read == datafile::ReadResult::Read;
        if (existed && !MayReplace(path, old))
            return false;

        // The file that results is the one that the writes of the Location
        // keys, the removal of all satellites and the writes of keys 1 to n
        // would leave behind one after another; it is built in memory and
        // written once.
        datafile::ProfileFile file(std::move(bytes));
        file.WriteKey("Location", "City", CityText);
        file.WriteKey("Location", "X", LongitudeText);
        file.WriteKey("Location", "Y", LatitudeText);
        // The row texts are zero-terminated texts of the table.
        file.ReplaceSectionPairs("Satellite", rows.size(), [&](std::size_t i) {
            return std::pair<std::string_view, std::string_view>(rows[i].longitude, rows[i].name);
        });
        const std::vector<std::string_view> pieces = file.Pieces();
        const datafile::ReplaceOutcome outcome =
            datafile::ReplaceFile(path, pieces, existed ? &old : nullptr, file.Bytes());
        if (outcome == datafile::ReplaceOutcome::Replaced || outcome == datafile::ReplaceOutcome::NotFlushed) {
            const int error = errno;
            ContentDigest digest;
            for (const std::string_view piece : pieces)
                digest.Add(piece);
            known = KnownFile{KnownFile::State::Read, digest.Size(), digest.Value()};
            errno = error;
        }
        if (outcome == datafile::ReplaceOutcome::NotFlushed)
            saveProblem = SaveProblem::NotFlushed;
        else if (outcome == datafile::ReplaceOutcome::Damaged)
            saveProblem = SaveProblem::Damaged;
        return outcome == datafile::ReplaceOutcome::Replaced;
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return false;
    }
}

bool ReadCityCoordinates(const char *name)
{
    if (name == nullptr || refusal == datafile::ForeignLinkError)
        return false;
    std::string value;
    try {
        static std::string bytes;
        if (datafile::ReadWholeFile(dataFilePath, bytes, nullptr, DataFileLimit) != datafile::ReadResult::Read)
            return false;
        if (!parsed || parsed->Bytes() != bytes) {
            ForgetParsedFile();
            parsed = std::make_unique<datafile::ProfileFile>(std::move(bytes));
            bytes = std::string();
        }
        if (!cityIndexed && scannedName && *scannedName == name) {
            value = scannedValue;
        } else if (!cityIndexed && !scannedName) {
            std::string_view raw;
            bool utf8 = false;
            if (datafile::FindProfileValue(parsed->Bytes(), "City", name, raw, utf8))
                value = datafile::DeliverValue(raw, utf8, CitySize);
            scannedValue = value;
            scannedName = name;
        } else {
            cityIndexed = true;
            value = parsed->ReadKey("City", name, "", CitySize);
        }
    } catch (const std::bad_alloc &) {
        ForgetParsedFile();
        return false;
    }
    if (value.empty())
        return false;

    // Longitude: the bytes before the first comma, blanks left out, at most
    // 19 of them.
    std::string longitude, latitude;
    std::size_t i = 0;
    for (; i < value.size() && value[i] != ',' && longitude.size() < CoordinateBytes; ++i)
        if (value[i] != ' ')
            longitude += value[i];
    // A longitude cut at 19 bytes does not move the separator: the latitude
    // still starts after the first comma.
    i = value.find(',', i);
    if (i != std::string::npos) {
        // Latitude: what follows, blanks and further commas left out.
        for (++i; i < value.size() && latitude.size() < CoordinateBytes; ++i)
            if (value[i] != ' ' && value[i] != ',')
                latitude += value[i];
    }
    CopyText(LongitudeText, longitude);
    CopyText(LatitudeText, latitude);
    return true;
}
