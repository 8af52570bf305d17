// The suggestion list for the city field: matches grouped by how they match,
// each group in file order, the text's qualified meanings last.
#include "app/city_completer.h"

#include "app/pinyin_match.h"
#include "app/place_resolution.h"
#include "core/gbk_bytes.h"

namespace {

// Whether text holds part at a character boundary other than the start.
bool ContainsInside(std::string_view text, std::string_view part)
{
    if (part.size() >= text.size())
        return false;
    std::size_t i = GbkCharLength(text, 0);
    while (i + part.size() <= text.size()) {
        if (text.compare(i, part.size(), part) == 0)
            return true;
        i += GbkCharLength(text, i);
    }
    return false;
}

} // namespace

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
    const bool byPinyin = IsPinyinLetters(letters) && letters.size() <= 63;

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
