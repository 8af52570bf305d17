// The places meant by names that the City section does not hold as they
// stand: 北京西城区 for 西城区, 上海浦东新区 for 浦东新区, 朝阳区 for 北京朝阳区.
#pragma once

#include <string_view>
#include <vector>

#include "app/city_index.h"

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
