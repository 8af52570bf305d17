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

} // namespace

int lstrcmpi(const char *first, const char *second)
{
    const int result = UserCollator().compare(GbkToUnicode(first ? first : ""), GbkToUnicode(second ? second : ""));
    return (result > 0) - (result < 0);
}
