// The keys of a data file's City section, indexed for the city search:
// names as written and folded, their places, their characters' pinyin
// readings, and the keys holding each character. Built from the file's bytes
// that the caller has read; it reads no file itself.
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
