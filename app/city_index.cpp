// The City section's keys read from a data file's bytes, and the lists that
// narrow a search to the keys that can match at all.
#include "app/city_index.h"

#include "app/pinyin_match.h"
#include "app/pinyin_table.h"
#include "core/field_limits.h"
#include "core/gbk_bytes.h"
#include "datafile/profile_store.h"
#include "datafile/text_encoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {

// The city field holds at most this many bytes, so a longer key could never
// be entered through it, nor kept as the site's city.
constexpr std::size_t MaxKeyBytes = CityFieldReadSize - 1;
// A City value is read as the lookup reads it.
constexpr std::size_t ValueSize = CityValueSize;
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

} // namespace

std::string FoldCityName(std::string_view gbk)
{
    std::string folded(gbk);
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t n = GbkCharLength(folded, i);
        if (n == 1 && folded[i] >= 'A' && folded[i] <= 'Z')
            folded[i] = char(folded[i] - 'A' + 'a');
        i += n;
    }
    return folded;
}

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
        const std::size_t n = GbkCharLength(folded, i);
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
    if (GbkCharLength(text, i) != 2)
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
        for (std::size_t i = 0; i < f.size(); i += GbkCharLength(f, i)) {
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
    for (std::size_t i = 0; i < folded.size(); i += GbkCharLength(folded, i)) {
        const std::size_t n = GbkCharLength(folded, i);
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
    if (IsPinyinLetters(letters))
        MergeInto(asciiKeys_, letterKeys_[letters[0] - 'a'], keys);
    else
        keys = asciiKeys_;
    return true;
}
