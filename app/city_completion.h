// Helping the user find a place in the City section: the list of names that
// match what has been typed so far (by its beginning, anywhere inside, or by
// pinyin), and the places meant by names the section does not hold as they
// stand (北京西城区 for 西城区, 上海浦东新区 for 浦东新区, 朝阳区 for 北京朝阳区).
// Plain C++ over GBK bytes; the window turns the results into its list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Every key of the City section of one data file, in file order (a key that
// appears twice counts once, at its first entry, as the lookup reads it).
class CityIndex {
public:
    CityIndex() = default;
    // Reads the City section out of a data file's bytes (GBK or UTF-8).
    explicit CityIndex(std::string_view fileBytes);

    int Size() const { return int(entries_.size()); }
    // The key as written in the file, in GBK.
    std::string_view Name(int key) const;
    // The key with ASCII letters in lower case: what matching compares.
    std::string_view Folded(int key) const;
    // The key's index, names compared with ASCII letters folded; -1 if absent.
    int Find(std::string_view name) const;
    // Whether two keys lead to the same place (the same coordinates).
    bool SamePlace(int a, int b) const;
    // Rough distance between two keys' places in degrees of arc; a large
    // value when either has no readable coordinates.
    double Distance(int a, int b) const;

    // The characters of a key for pinyin matching: a reading set of the
    // pinyin table, or AsciiMark | the folded ASCII byte, one per character.
    static constexpr std::uint16_t AsciiMark = 0x8000;
    const std::uint16_t *Characters(int key, int &count) const;

    // The keys that can match a folded text at all, in file order: those
    // holding its first double-byte character, or for a text of ASCII only,
    // those with an ASCII character and (for letters) those whose first
    // character's pinyin begins with the first letter. False when no such
    // narrowing applies and every key must be looked at.
    bool Narrow(std::string_view folded, std::vector<int> &keys) const;

private:
    struct Entry {
        std::uint32_t name = 0, folded = 0, chars = 0; // offsets
        std::uint8_t length = 0, charCount = 0;
        bool hasPoint = false;
        float longitude = 0, latitude = 0;
        std::uint32_t value = 0; // offset of the value text in values_
        std::uint8_t valueLength = 0;
    };
    void Add(std::string_view name, std::string_view value, std::unordered_set<std::string> &seen);
    void BuildLists();

    std::vector<Entry> entries_;
    std::string names_, folded_, values_;
    std::vector<std::uint16_t> chars_;
    // Folded name -> key. The names are copies, not views of folded_, so
    // that the index can be moved.
    std::unordered_map<std::string, int> byName_;
    // Keys holding each double-byte GBK character, as one list cut by offsets.
    std::vector<std::uint32_t> charStart_;
    std::vector<int> charKeys_;
    // Keys whose first character may be typed with each letter a..z.
    std::vector<int> letterKeys_[26];
    std::vector<int> asciiKeys_; // keys with an ASCII character
};

// The ASCII letters of a GBK text in lower case (second bytes of double-byte
// characters are left alone).
std::string FoldCityName(std::string_view gbk);

enum class CityMatchKind : std::uint8_t { Begins, Contains, Pinyin, Qualified };

struct CityMatch {
    int key;
    CityMatchKind kind;
};

// Whether the pinyin of a key's beginning spells the typed letters (folded,
// letters only): each character by its full syllable or its initial (zh, ch
// and sh count as initials too), the last one typed also by any beginning of
// its syllable. So beijing, bj, bjing and beij all find 北京.
bool PinyinSpells(const CityIndex &index, int key, std::string_view letters);

// What a name that is not a key of its own may mean.
struct PlaceResolution {
    std::vector<int> keys;   // every key that fits, the likeliest first
    std::vector<int> places; // one key per distinct place among them
};

// Finds the keys a typed name stands for: the name itself; the name with a
// suffix such as 区, 县 or 市 added or dropped; the name with a qualifying
// place in front of a key (北京西城区, where 北京 is a key near 西城区); a key
// that is the name with such a qualifier in front (北京朝阳区 for 朝阳区).
PlaceResolution ResolvePlace(const CityIndex &index, std::string_view text);

// The list for the text typed so far: keys that begin with it, then keys that
// contain it, then keys whose pinyin spells it (each group in file order),
// then the keys the text stands for as a qualified or shortened name. When
// the text only grows by the end, only the keys that matched before are
// looked at again, since matching more text never finds more keys.
class CityCompleter {
public:
    explicit CityCompleter(const CityIndex &index) : index_(&index) {}
    const std::vector<CityMatch> &Complete(std::string_view text);
    // Forgets what was matched before (after the index has changed).
    void Reset();

private:
    const CityIndex *index_;
    std::string lastText_;
    bool havePool_ = false;
    std::vector<int> pool_; // keys that matched lastText_ one way or another
    std::vector<CityMatch> matches_;
};

// The index of the data file the program reads, built on first use and built
// again when the file has changed since (its size, time or identity).
// Returns an empty index when there is no file.
const CityIndex &CurrentCityIndex();
// How many times CurrentCityIndex has read the file so far (for tests).
int CityIndexLoads();
