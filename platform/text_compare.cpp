// Locale collation of GBK texts, case ignored, through QCollator.
#include "platform/text_compare.h"

#include "platform/gbk.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace {

// Built once: a collator is costly to make, and sorting a table asks for many
// comparisons in a row.
const QCollator &UserCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

int Collate(const QString &first, const QString &second)
{
    const int result = UserCollator().compare(first, second);
    return (result > 0) - (result < 0);
}

} // namespace

int lstrcmpi(const char *first, const char *second)
{
    return Collate(GbkToUnicode(first ? first : ""), GbkToUnicode(second ? second : ""));
}

// Each text's place in the collation, as a rank shared by texts that
// compare equal: a sort then compares two integers instead of collating two
// texts. Where the collation is the plain one of the C locale, the ranks come
// from sorting the case-folded texts once, which is much cheaper than
// collating at every comparison; whether that order is the collation's is
// checked on the sorted neighbours with the collation itself. Under another
// locale many texts (a long table) are ranked the same way from the
// collation's sort keys, made once per text and compared as bytes, and
// checked the same way. Otherwise, or where the check fails, each comparison
// collates the two texts (for a few texts, sort keys or ranking by the
// collation first cost more than they save).
struct CollatedTexts::Ready {
    std::vector<QString> texts; // where there are no ranks
    std::vector<int> ranks;
};

namespace {

// The indices 0 to count - 1 in the order of a less-than on them.
template <typename Less>
std::vector<std::size_t> SortedOrder(std::size_t count, Less less)
{
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), less);
    return order;
}

// Ranks along the order from the collation of neighbours; false where the
// order is not the collation's.
bool RankByCollation(const std::vector<QString> &texts, const std::vector<std::size_t> &order, std::vector<int> &ranks)
{
    ranks.assign(texts.size(), 0);
    int rank = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int result = Collate(texts[order[i - 1]], texts[order[i]]);
        if (result > 0)
            return false;
        rank += result < 0;
        ranks[order[i]] = rank;
    }
    return true;
}

// From how many texts on sort keys pay for themselves under a locale's
// collation: comparing two texts skips their common beginning, making a key
// does not, so for names alike (Satellite 1, Satellite 2, ...) the keys win
// only in long tables (measured: slower at 10,000 rows, a third faster at
// 100,000).
constexpr std::size_t SortKeyMinimum = 20000;

} // namespace

CollatedTexts::CollatedTexts() : ready_(std::make_unique<Ready>()) {}
CollatedTexts::~CollatedTexts() = default;

void CollatedTexts::Assign(const std::vector<std::string> &texts)
{
    ready_->texts = {};
    std::vector<QString> unicode;
    unicode.reserve(texts.size());
    for (const std::string &text : texts)
        unicode.push_back(GbkToUnicode(text));
    const std::size_t count = unicode.size();
    const QCollator &collator = UserCollator();
    if (collator.locale().language() == QLocale::C) {
        // The plain collation compares case-folded UTF-16 units; the folded
        // texts are laid end to end so that comparing them stays in cache.
        std::u16string folded;
        std::vector<std::size_t> starts(count + 1, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const QString &text = unicode[i];
            const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
            const std::size_t size = std::size_t(text.size());
            // ASCII folds to lower case letter by letter; other texts by
            // the full Unicode folding.
            if (std::all_of(units, units + size, [](char16_t c) { return c < 0x80; })) {
                for (std::size_t k = 0; k < size; ++k)
                    folded.push_back(units[k] >= u'A' && units[k] <= u'Z' ? char16_t(units[k] + 32) : units[k]);
            } else {
                const QString f = text.toCaseFolded();
                folded.append(reinterpret_cast<const char16_t *>(f.utf16()), std::size_t(f.size()));
            }
            starts[i + 1] = folded.size();
        }
        const auto key = [&](std::size_t i) {
            return std::u16string_view(folded).substr(starts[i], starts[i + 1] - starts[i]);
        };
        const std::vector<std::size_t> order =
            SortedOrder(count, [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
        if (RankByCollation(unicode, order, ready_->ranks))
            return;
    } else if (count >= SortKeyMinimum) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(count);
        for (const QString &text : unicode)
            keys.push_back(collator.sortKey(text));
        const std::vector<std::size_t> order =
            SortedOrder(count, [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
        if (RankByCollation(unicode, order, ready_->ranks))
            return;
    }
    ready_->ranks = {};
    ready_->texts = std::move(unicode);
}

void CollatedTexts::Clear()
{
    ready_->texts = {};
    ready_->ranks = {};
}

std::size_t CollatedTexts::Size() const { return ready_->texts.empty() ? ready_->ranks.size() : ready_->texts.size(); }

int CollatedTexts::Compare(std::size_t a, std::size_t b) const
{
    if (!ready_->texts.empty())
        return Collate(ready_->texts[a], ready_->texts[b]);
    const int first = ready_->ranks[a], second = ready_->ranks[b];
    return (first > second) - (first < second);
}
