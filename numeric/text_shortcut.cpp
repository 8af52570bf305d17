// The out-of-line parts of the text shortcut: its fraction table, long
// integers and the compaction on meeting a space.
#include "numeric/text_shortcut.h"

namespace text_shortcut_detail {

constinit const FractionSteps FractionTerms;

Reading ReadAgainWithoutSpaces(char *p)
{
    RemoveSpaces(p);
    return Reading::SpacesRemoved;
}

// The first digits as an integer, then the rounded steps v * 10 + d.
SoftExtended LongInteger(const char *digits, const char *end)
{
    std::uint64_t whole = 0;
    const char *p = digits;
    for (; p < digits + ExactIntegerDigits; ++p)
        whole = whole * 10 + DigitValue(*p);
    SoftExtended m = SoftFromInteger(whole);
    for (; p < end; ++p)
        m = SoftAdd(SoftMultiplySmall(m, 10), SoftFromInteger(DigitValue(*p)));
    return m;
}

} // namespace text_shortcut_detail
