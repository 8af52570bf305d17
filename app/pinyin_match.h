// Matching typed letters against the pinyin of a key's characters.
#pragma once

#include <string>
#include <string_view>

#include "app/city_index.h"

// Letters typed for pinyin: apostrophes and blanks between syllables
// (xi'an) are left out.
std::string PinyinLetters(std::string_view folded);

// Whether the text is not empty and holds the letters a to z only.
bool IsPinyinLetters(std::string_view text);

// Whether the pinyin of a key's beginning spells the typed letters (folded,
// letters only): each character by its full syllable or its initial (zh, ch
// and sh count as initials too), the last one typed also by any beginning of
// its syllable. So beijing, bj, bjing and beij all find 北京.
bool PinyinSpells(const CityIndex &index, int key, std::string_view letters);
