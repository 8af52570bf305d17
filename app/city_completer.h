// The city field's suggestion list: the keys that match what has been typed
// so far, by its beginning, anywhere inside, by pinyin, or as a qualified or
// shortened name. Plain C++ over GBK bytes; the window turns the matches
// into its list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/city_index.h"

enum class CityMatchKind : std::uint8_t { Begins, Contains, Pinyin, Qualified };

struct CityMatch {
    int key;
    CityMatchKind kind;
};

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
