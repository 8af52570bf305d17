// Locale collation of GBK texts, case ignored, through QCollator.
#include "platform/text_compare.h"

#include "platform/gbk.h"

#include <QCollator>
#include <QLocale>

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

struct CollatedTexts::Ready {
    std::vector<QString> texts;
};

CollatedTexts::CollatedTexts() : ready_(std::make_unique<Ready>()) {}
CollatedTexts::~CollatedTexts() = default;

void CollatedTexts::Assign(const std::vector<std::string> &texts)
{
    ready_->texts.clear();
    ready_->texts.reserve(texts.size());
    for (const std::string &text : texts)
        ready_->texts.push_back(GbkToUnicode(text));
}

void CollatedTexts::Clear() { ready_->texts = {}; }

std::size_t CollatedTexts::Size() const { return ready_->texts.size(); }

int CollatedTexts::Compare(std::size_t a, std::size_t b) const { return Collate(ready_->texts[a], ready_->texts[b]); }
