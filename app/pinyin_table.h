// The toneless pinyin readings of the GBK characters, as a constant table
// (generated; see tools/make_pinyin_table.py). Being constant data, it costs
// nothing until a lookup first touches it.
#pragma once

#include <string_view>

namespace pinyin {

constexpr int LeadCount = 0xFE - 0x81 + 1;  // lead bytes 0x81..0xFE
constexpr int TrailCount = 0xFE - 0x40 + 1; // trail bytes 0x40..0xFE

extern const int SyllableCount;
extern const char *const Syllables[];
extern const unsigned short SetData[];
extern const unsigned SetOffset[];
extern const unsigned short CellSet[LeadCount * TrailCount];

// The reading set of a two-byte GBK character: 0 when it has none.
inline unsigned ReadingSet(unsigned char lead, unsigned char trail)
{
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE)
        return 0;
    return CellSet[(lead - 0x81) * TrailCount + (trail - 0x40)];
}

// The readings of a set: count, then that many syllable numbers.
inline const unsigned short *SetReadings(unsigned set, unsigned &count)
{
    const unsigned short *p = SetData + SetOffset[set];
    count = *p;
    return p + 1;
}

inline std::string_view Syllable(unsigned id) { return Syllables[id]; }

} // namespace pinyin
