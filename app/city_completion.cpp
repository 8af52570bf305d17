// Matching typed text against the keys of the City section.
#include "app/city_completion.h"

#include "core/field_limits.h"
#include "datafile/atomic_file.h"
#include "datafile/datafile.h"
#include "datafile/profile_store.h"
#include "datafile/text_encoding.h"
#include "app/pinyin_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <sys/stat.h>

namespace {

// The city field holds at most this many bytes, so a longer key could never
// be entered through it, nor kept as the site's city.
constexpr std::size_t MaxKeyBytes = CityFieldReadSize - 1;
// A City value is read as the lookup reads it.
constexpr std::size_t ValueSize = CityValueSize;
// A qualifying place in front of a name must lie within this many degrees of
// it: enough for a province named at its capital, not for a namesake far off.
constexpr double QualifierReach = 8.0;

// Suffixes that a place name may carry or drop, the most usual first.
constexpr std::string_view NameSuffixes[] = {
    "市", "区", "县", "新区", "自治县", "旗", "自治旗", "地区", "盟", "州", "自治州", "林区", "特区",
};
constexpr std::string_view QualifierSuffixes[] = {"市", "省"};

// Bytes of the character that starts at i: 1 for ASCII (and a stray byte),
// 2 for a GBK pair, 4 for a GB18030 four-byte form.
std::size_t CharLength(std::string_view text, std::size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x81 || lead > 0xFE || i + 1 >= text.size())
        return 1;
    const unsigned char second = static_cast<unsigned char>(text[i + 1]);
    if (second >= 0x30 && second <= 0x39 && i + 3 < text.size())
        return 4;
    return 2;
}

bool AtBoundary(std::string_view text, std::size_t position)
{
    std::size_t i = 0;
    while (i < position)
        i += CharLength(text, i);
    return i == position;
}

// Whether text holds part at a character boundary other than the start.
bool ContainsInside(std::string_view text, std::string_view part)
{
    if (part.size() >= text.size())
        return false;
    std::size_t i = CharLength(text, 0);
    while (i + part.size() <= text.size()) {
        if (text.compare(i, part.size(), part) == 0)
            return true;
        i += CharLength(text, i);
    }
    return false;
}

bool EndsWithAtBoundary(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.ends_with(tail) && AtBoundary(text, text.size() - tail.size());
}

// A coordinate as the lookup forms it: blanks left out, then read as a
// number regardless of the user's locale.
bool ParseCoordinate(std::string_view text, float &value)
{
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t')
            compact += c;
    double v = 0;
    const auto [end, error] = std::from_chars(compact.data(), compact.data() + compact.size(), v);
    if (error != std::errc() || end != compact.data() + compact.size() || compact.empty())
        return false;
    value = float(v);
    return true;
}

bool IsLetters(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

// Letters typed for pinyin: apostrophes and blanks between syllables
// (xi'an) are left out.
std::string PinyinLetters(std::string_view folded)
{
    std::string letters;
    for (char c : folded)
        if (c != '\'' && c != ' ')
            letters += c;
    return letters;
}

} // namespace

std::string FoldCityName(std::string_view gbk)
{
    std::string folded(gbk);
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t n = CharLength(folded, i);
        if (n == 1 && folded[i] >= 'A' && folded[i] <= 'Z')
            folded[i] = char(folded[i] - 'A' + 'a');
        i += n;
    }
    return folded;
}

// ---------------------------------------------------------------------------
// The index.

CityIndex::CityIndex(std::string_view bytes)
{
    const bool utf8 = datafile::LooksLikeUtf8(bytes);
    std::size_t pos = datafile::Utf8MarkLength(bytes);
    bool inCity = false;
    std::unordered_set<std::string> seen;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos = end + 1;

        const datafile::LineSyntax syntax = datafile::ClassifyLine(line, utf8);
        const std::string_view name = line.substr(syntax.nameBegin, syntax.nameEnd - syntax.nameBegin);
        if (syntax.kind == datafile::LineKind::Section) {
            inCity = datafile::NamesEqual(name, "City", utf8);
        } else if (inCity && syntax.kind == datafile::LineKind::Entry) {
            const std::string_view raw = line.substr(syntax.valueBegin, syntax.valueEnd - syntax.valueBegin);
            const std::string gbkName = utf8 ? datafile::Utf8ToGbk(name) : std::string(name);
            Add(gbkName, datafile::DeliverValue(raw, utf8, ValueSize), seen);
        }
    }

    // Lookups by name, once the texts no longer move.
    byName_.reserve(entries_.size());
    for (int key = 0; key < Size(); ++key)
        byName_.emplace(std::string(Folded(key)), key);
    BuildLists();
}

void CityIndex::Add(std::string_view name, std::string_view value, std::unordered_set<std::string> &seen)
{
    // An empty value is not found by the lookup, and a name that cannot be
    // typed cannot be used.
    if (name.empty() || value.empty() || name.size() > MaxKeyBytes)
        return;
    const std::string folded = FoldCityName(name);
    // Only the first entry of a name is ever read.
    if (!seen.insert(folded).second)
        return;

    Entry e;
    e.name = std::uint32_t(names_.size());
    e.folded = std::uint32_t(folded_.size());
    e.length = std::uint8_t(name.size());
    names_ += name;
    folded_ += folded;
    e.value = std::uint32_t(values_.size());
    e.valueLength = std::uint8_t(value.size());
    values_ += value;

    const std::size_t comma = value.find(',');
    if (comma != std::string_view::npos) {
        std::string_view latitude = value.substr(comma + 1);
        e.hasPoint = ParseCoordinate(value.substr(0, comma), e.longitude) &&
                     ParseCoordinate(latitude.substr(0, latitude.find(',')), e.latitude);
    }

    e.chars = std::uint32_t(chars_.size());
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t n = CharLength(folded, i);
        if (n == 1)
            chars_.push_back(std::uint16_t(AsciiMark | static_cast<unsigned char>(folded[i])));
        else if (n == 2)
            chars_.push_back(std::uint16_t(
                pinyin::ReadingSet(static_cast<unsigned char>(folded[i]), static_cast<unsigned char>(folded[i + 1]))));
        else
            chars_.push_back(0); // no reading
        i += n;
    }
    e.charCount = std::uint8_t(chars_.size() - e.chars);
    entries_.push_back(e);
}

std::string_view CityIndex::Name(int key) const
{
    const Entry &e = entries_[std::size_t(key)];
    return std::string_view(names_).substr(e.name, e.length);
}

std::string_view CityIndex::Folded(int key) const
{
    const Entry &e = entries_[std::size_t(key)];
    return std::string_view(folded_).substr(e.folded, e.length);
}

int CityIndex::Find(std::string_view name) const
{
    const std::string folded = FoldCityName(name);
    const auto it = byName_.find(folded);
    return it == byName_.end() ? -1 : it->second;
}

bool CityIndex::SamePlace(int a, int b) const
{
    const Entry &x = entries_[std::size_t(a)], &y = entries_[std::size_t(b)];
    if (x.hasPoint && y.hasPoint)
        return x.longitude == y.longitude && x.latitude == y.latitude;
    return std::string_view(values_).substr(x.value, x.valueLength) ==
           std::string_view(values_).substr(y.value, y.valueLength);
}

double CityIndex::Distance(int a, int b) const
{
    const Entry &x = entries_[std::size_t(a)], &y = entries_[std::size_t(b)];
    if (!x.hasPoint || !y.hasPoint)
        return 1e9;
    constexpr double Degree = 3.14159265358979323846 / 180;
    const double north = double(y.latitude) - x.latitude;
    double east = std::fabs(double(y.longitude) - x.longitude);
    if (east > 180)
        east = 360 - east;
    east *= std::cos((double(x.latitude) + y.latitude) / 2 * Degree);
    return std::sqrt(north * north + east * east);
}

const std::uint16_t *CityIndex::Characters(int key, int &count) const
{
    const Entry &e = entries_[std::size_t(key)];
    count = e.charCount;
    return chars_.data() + e.chars;
}

namespace {

constexpr std::size_t CodeCount = std::size_t(pinyin::LeadCount) * pinyin::TrailCount;

// The number of a double-byte character, or CodeCount for anything else.
std::size_t PairCode(std::string_view text, std::size_t i)
{
    if (CharLength(text, i) != 2)
        return CodeCount;
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
    if (trail < 0x40 || trail > 0xFE)
        return CodeCount;
    return std::size_t(lead - 0x81) * pinyin::TrailCount + (trail - 0x40);
}

// Merges two ascending key lists.
void MergeInto(const std::vector<int> &a, const std::vector<int> &b, std::vector<int> &out)
{
    out.clear();
    out.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
}

} // namespace

void CityIndex::BuildLists()
{
    // Counting pass, then filling pass: each key once per distinct character.
    charStart_.assign(CodeCount + 1, 0);
    std::vector<std::size_t> codes;
    auto distinctCodes = [&](int key) {
        codes.clear();
        const std::string_view f = Folded(key);
        for (std::size_t i = 0; i < f.size(); i += CharLength(f, i)) {
            const std::size_t code = PairCode(f, i);
            if (code < CodeCount && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
    };
    for (int key = 0; key < Size(); ++key) {
        distinctCodes(key);
        for (std::size_t code : codes)
            ++charStart_[code + 1];
    }
    for (std::size_t c = 0; c < CodeCount; ++c)
        charStart_[c + 1] += charStart_[c];
    charKeys_.resize(charStart_[CodeCount]);
    std::vector<std::uint32_t> fill(charStart_.begin(), charStart_.end() - 1);
    for (int key = 0; key < Size(); ++key) {
        distinctCodes(key);
        for (std::size_t code : codes)
            charKeys_[fill[code]++] = key;
    }

    for (int key = 0; key < Size(); ++key) {
        int count = 0;
        const std::uint16_t *chars = Characters(key, count);
        bool ascii = false;
        for (int i = 0; i < count; ++i)
            ascii = ascii || (chars[i] & AsciiMark);
        if (ascii)
            asciiKeys_.push_back(key);
        if (count == 0 || (chars[0] & AsciiMark))
            continue;
        unsigned readings = 0;
        const unsigned short *ids = pinyin::SetReadings(chars[0], readings);
        unsigned letters = 0; // one bit per first letter already listed
        for (unsigned r = 0; r < readings; ++r) {
            const char first = pinyin::Syllable(ids[r])[0];
            if (first >= 'a' && first <= 'z' && !(letters & (1u << (first - 'a')))) {
                letters |= 1u << (first - 'a');
                letterKeys_[first - 'a'].push_back(key);
            }
        }
    }
}

bool CityIndex::Narrow(std::string_view folded, std::vector<int> &keys) const
{
    for (std::size_t i = 0; i < folded.size(); i += CharLength(folded, i)) {
        const std::size_t n = CharLength(folded, i);
        if (n == 1 && static_cast<unsigned char>(folded[i]) < 0x80)
            continue;
        const std::size_t code = PairCode(folded, i);
        if (code >= CodeCount)
            return false;
        keys.assign(charKeys_.begin() + charStart_[code], charKeys_.begin() + charStart_[code + 1]);
        return true;
    }
    // ASCII only: a key without ASCII can still match by pinyin, which
    // starts with the first letter typed.
    const std::string letters = PinyinLetters(folded);
    if (IsLetters(letters))
        MergeInto(asciiKeys_, letterKeys_[letters[0] - 'a'], keys);
    else
        keys = asciiKeys_;
    return true;
}

// ---------------------------------------------------------------------------
// Pinyin.

namespace {

// How many leading letters of the typed text a syllable accounts for; u
// typed for ü (written v) counts.
std::size_t CommonLength(std::string_view syllable, std::string_view typed)
{
    std::size_t k = 0;
    while (k < syllable.size() && k < typed.size() &&
           (syllable[k] == typed[k] || (syllable[k] == 'v' && typed[k] == 'u')))
        ++k;
    return k;
}

bool HasTwoLetterInitial(std::string_view syllable)
{
    return syllable.size() > 2 && syllable[1] == 'h' &&
           (syllable[0] == 'z' || syllable[0] == 'c' || syllable[0] == 's');
}

} // namespace

bool PinyinSpells(const CityIndex &index, int key, std::string_view letters)
{
    const std::size_t m = letters.size();
    if (m == 0 || m > 63)
        return false;
    int count = 0;
    const std::uint16_t *chars = index.Characters(key, count);
    // Bit p: the first p letters have been spelled by the characters so far.
    std::uint64_t reach = 1;
    for (int c = 0; c < count && reach; ++c) {
        std::uint64_t next = 0;
        for (std::size_t p = 0; p < m; ++p) {
            if (!(reach & (std::uint64_t(1) << p)))
                continue;
            const std::string_view rest = letters.substr(p);
            if (chars[c] & CityIndex::AsciiMark) {
                if (char(chars[c] & 0x7F) == rest[0]) {
                    if (p + 1 == m)
                        return true;
                    next |= std::uint64_t(1) << (p + 1);
                }
                continue;
            }
            unsigned readings = 0;
            const unsigned short *ids = pinyin::SetReadings(chars[c], readings);
            for (unsigned r = 0; r < readings; ++r) {
                const std::string_view syllable = pinyin::Syllable(ids[r]);
                const std::size_t k = CommonLength(syllable, rest);
                if (k == 0)
                    continue;
                // The typed text may end anywhere inside the syllable.
                if (p + k == m)
                    return true;
                next |= std::uint64_t(1) << (p + 1); // the initial
                if (k >= 2 && HasTwoLetterInitial(syllable))
                    next |= std::uint64_t(1) << (p + 2);
                if (k == syllable.size())
                    next |= std::uint64_t(1) << (p + k);
            }
        }
        reach = next;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Names that are not keys as they stand.

namespace {

void AddFit(std::vector<int> &fits, int key)
{
    if (key >= 0 && std::find(fits.begin(), fits.end(), key) == fits.end())
        fits.push_back(key);
}

// The key of a place that may stand in front of a name to qualify it:
// 北京, 北京市, or 浙江 for the key 浙江省.
int QualifierKey(const CityIndex &index, std::string_view name)
{
    if (name.size() < 2)
        return -1;
    int key = index.Find(name);
    for (std::string_view suffix : QualifierSuffixes) {
        if (key < 0)
            key = index.Find(std::string(name) + std::string(suffix));
        if (key < 0 && name.size() > suffix.size() && EndsWithAtBoundary(name, suffix))
            key = index.Find(name.substr(0, name.size() - suffix.size()));
    }
    return key;
}

// The keys the name stands for with a suffix added (海淀 for 海淀区).
void AddSuffixed(const CityIndex &index, std::string_view name, std::vector<int> &fits)
{
    for (std::string_view suffix : NameSuffixes)
        AddFit(fits, index.Find(std::string(name) + std::string(suffix)));
}

// The keys the name stands for with a suffix dropped (闽侯 for 闽侯县).
void AddUnsuffixed(const CityIndex &index, std::string_view name, std::vector<int> &fits)
{
    for (std::string_view suffix : NameSuffixes)
        if (name.size() > suffix.size() && EndsWithAtBoundary(name, suffix))
            AddFit(fits, index.Find(name.substr(0, name.size() - suffix.size())));
}

} // namespace

PlaceResolution ResolvePlace(const CityIndex &index, std::string_view text)
{
    PlaceResolution result;
    const std::string name = FoldCityName(text);
    if (name.empty())
        return result;
    std::vector<int> &fits = result.keys;
    const int exact = index.Find(name);
    if (exact >= 0)
        fits.push_back(exact);
    // The name with only its suffix missing is the likeliest meaning.
    if (fits.empty())
        AddSuffixed(index, name, fits);
    if (fits.empty()) {
        AddUnsuffixed(index, name, fits);

        // A qualifying place in front: 北京 + 西城区, 上海 + 浦东新区.
        for (std::size_t split = CharLength(name, 0); split < name.size(); split += CharLength(name, split)) {
            const int qualifier = QualifierKey(index, name.substr(0, split));
            if (qualifier < 0)
                continue;
            const std::string_view rest = std::string_view(name).substr(split);
            std::vector<int> named;
            AddFit(named, index.Find(rest));
            AddSuffixed(index, rest, named);
            AddUnsuffixed(index, rest, named);
            for (int key : named)
                if (index.Distance(qualifier, key) <= QualifierReach)
                    AddFit(fits, key);
        }

        // A key that is the name with a qualifying place in front: 北京朝阳区.
        std::vector<int> keys;
        if (!index.Narrow(name, keys)) {
            keys.resize(std::size_t(index.Size()));
            for (int key = 0; key < index.Size(); ++key)
                keys[std::size_t(key)] = key;
        }
        for (int key : keys) {
            const std::string_view candidate = index.Folded(key);
            if (candidate.size() <= name.size() || !EndsWithAtBoundary(candidate, name))
                continue;
            const int qualifier = QualifierKey(index, candidate.substr(0, candidate.size() - name.size()));
            if (qualifier >= 0 && index.Distance(qualifier, key) <= QualifierReach)
                AddFit(fits, key);
        }
    }

    for (int key : fits) {
        bool known = false;
        for (int place : result.places)
            known = known || index.SamePlace(place, key);
        if (!known)
            result.places.push_back(key);
    }
    return result;
}

// ---------------------------------------------------------------------------
// The completion list.

void CityCompleter::Reset()
{
    lastText_.clear();
    havePool_ = false;
    pool_.clear();
    matches_.clear();
}

const std::vector<CityMatch> &CityCompleter::Complete(std::string_view text)
{
    const std::string typed = FoldCityName(text);
    if (typed.empty()) {
        Reset();
        return matches_;
    }
    const std::string letters = PinyinLetters(typed);
    const bool byPinyin = IsLetters(letters) && letters.size() <= 63;

    std::vector<int> candidates;
    const bool grown = havePool_ && typed.size() > lastText_.size() && typed.starts_with(lastText_);
    if (grown) {
        candidates.swap(pool_);
    } else if (!index_->Narrow(typed, candidates)) {
        candidates.resize(std::size_t(index_->Size()));
        for (int key = 0; key < index_->Size(); ++key)
            candidates[std::size_t(key)] = key;
    }

    auto kindOf = [&](int key, CityMatchKind &kind) {
        const std::string_view name = index_->Folded(key);
        if (name.starts_with(typed))
            kind = CityMatchKind::Begins;
        else if (ContainsInside(name, typed))
            kind = CityMatchKind::Contains;
        else if (byPinyin && PinyinSpells(*index_, key, letters))
            kind = CityMatchKind::Pinyin;
        else
            return false;
        return true;
    };

    std::vector<CityMatch> groups[3];
    pool_.clear();
    for (int key : candidates) {
        CityMatchKind kind;
        if (!kindOf(key, kind))
            continue;
        groups[int(kind)].push_back({key, kind});
        pool_.push_back(key);
    }
    havePool_ = true;
    lastText_ = typed;

    matches_.clear();
    matches_.reserve(groups[0].size() + groups[1].size() + groups[2].size());
    for (const auto &group : groups)
        matches_.insert(matches_.end(), group.begin(), group.end());
    for (int key : ResolvePlace(*index_, typed).places) {
        CityMatchKind kind;
        if (!kindOf(key, kind))
            matches_.push_back({key, CityMatchKind::Qualified});
    }
    return matches_;
}

// ---------------------------------------------------------------------------
// The program's data file.

namespace {

struct LoadedIndex {
    CityIndex index;
    bool loaded = false;
    struct stat info {};
    int loads = 0;
};

LoadedIndex &Loaded()
{
    static LoadedIndex loaded;
    return loaded;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

const CityIndex &CurrentCityIndex()
{
    LoadedIndex &l = Loaded();
    struct stat now {};
    const bool exists = stat(DataFilePath().c_str(), &now) == 0;
    if (l.loaded && exists && SameFile(now, l.info))
        return l.index;
    if (l.loaded && !exists && l.index.Size() == 0)
        return l.index;

    std::string bytes;
    struct stat read {};
    if (datafile::ReadWholeFile(DataFilePath(), bytes, &read, DataFileLimit) != datafile::ReadResult::Read) {
        bytes.clear();
        read = {};
    }
    l.index = CityIndex(bytes);
    l.info = read;
    l.loaded = true;
    ++l.loads;
    return l.index;
}

int CityIndexLoads() { return Loaded().loads; }
