// Spelling a key's beginning by the pinyin of its characters.
#include "app/pinyin_match.h"

#include "app/pinyin_table.h"

#include <cstdint>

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

bool IsPinyinLetters(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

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
