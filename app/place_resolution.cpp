// Resolving names that the City section does not hold as they stand: a
// suffix added or dropped, a qualifying place in front of a key, a key that
// is the name with a qualifier in front.
#include "app/place_resolution.h"

#include "core/gbk_bytes.h"

#include <algorithm>
#include <string>

namespace {

// A qualifying place in front of a name must lie within this many degrees of
// it: enough for a province named at its capital, not for a namesake far off.
constexpr double QualifierReach = 8.0;

// Suffixes that a place name may carry or drop, the most usual first.
constexpr std::string_view NameSuffixes[] = {
    "市", "区", "县", "新区", "自治县", "旗", "自治旗", "地区", "盟", "州", "自治州", "林区", "特区",
};
constexpr std::string_view QualifierSuffixes[] = {"市", "省"};

bool AtBoundary(std::string_view text, std::size_t position)
{
    std::size_t i = 0;
    while (i < position)
        i += GbkCharLength(text, i);
    return i == position;
}

bool EndsWithAtBoundary(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.ends_with(tail) && AtBoundary(text, text.size() - tail.size());
}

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
        for (std::size_t split = GbkCharLength(name, 0); split < name.size(); split += GbkCharLength(name, split)) {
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
