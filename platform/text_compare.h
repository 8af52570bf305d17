// Comparing texts the way a person reading them in their own language
// expects: by the collation of the user's locale.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Compares two GBK texts by the user's locale collation, ignoring case.
// Returns -1, 0 or 1.
int lstrcmpi(const char *first, const char *second);

// Texts compared with each other many times, as by a sort: each is made
// ready for the collation once, and Compare(a, b) gives what
// lstrcmpi(texts[a], texts[b]) gives.
class CollatedTexts {
public:
    CollatedTexts();
    ~CollatedTexts();
    void Assign(const std::vector<std::string> &texts); // GBK
    void Clear();
    std::size_t Size() const;
    int Compare(std::size_t a, std::size_t b) const;

private:
    struct Ready;
    std::unique_ptr<Ready> ready_;
};
