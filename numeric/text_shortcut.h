// The shortcut for short texts: the x87 steps of the text-to-real conversion
// done in integer arithmetic with the same rounding, so that the unit's
// sticky flags, which are expensive to clear again, stay untouched. It reads
// the syntax in one pass, before any compaction: most texts have no space,
// and one that has is compacted from the first space on and read once more.
// The common reading is inline here, so that it stays inline in its caller;
// the rare parts are out of line.
#pragma once

#include <cstdint>

#include "numeric/powers_of_ten.h"
#include "numeric/soft_extended.h"
#include "numeric/text_syntax.h"

enum class ShortcutVerdict { Rejected, Accepted, Undecided };

namespace text_shortcut_detail {

// Texts with more integer or fraction digits than this go the long way. It
// bounds the fraction-step table, and keeps every value the shortcut forms
// (below 10^30 times 10^27, above 10^-30 times 10^-27) so far inside the
// normal range that the x87 steps could never overflow or underflow on it.
constexpr int ShortcutDigits = 30;

// 10^19 < 2^64: up to 19 integer digits the steps v * 10 + d are exact in a
// 64-bit integer.
constexpr int ExactIntegerDigits = 19;

// Whole exponents up to the power table's reach in either direction.
constexpr unsigned ShortcutExponentLimit = -PowerTableLowest;
// The exponent's digits are read into an integer only up to this many,
// which cannot overflow and still admits leading zeros (as in 5e0001).
constexpr int ShortcutExponentDigits = 4;

static_assert(PowerTableHighest >= static_cast<int>(ShortcutExponentLimit));

// round(s * d) for s after k fraction digits (s = 1, then s = round(s / 10)
// at each digit) and digit d, the term that each fraction digit adds.
struct FractionSteps {
    SoftExtended term[ShortcutDigits + 1][10];

    constexpr FractionSteps()
    {
        SoftExtended s = SoftFromInteger(1);
        for (int k = 1; k <= ShortcutDigits; ++k) {
            s = SoftDivideByTen(s);
            for (unsigned d = 0; d < 10; ++d)
                term[k][d] = SoftMultiplySmall(s, d);
        }
    }
};

// Built by the compiler.
extern const FractionSteps FractionTerms;

// The power of ten by which the x87 steps scale a whole exponent, from the
// powers-of-ten table. An exponent of negative zero gives the same power as
// zero.
inline SoftExtended ExponentPower(unsigned exponent, bool negative)
{
    const int k = negative ? -static_cast<int>(exponent) : static_cast<int>(exponent);
    bool powerNegative;
    return SoftFromReal(ComputedPowerOfTen(k), powerNegative);
}

// What one reading of the text gives: a verdict, or that it met a space and
// compacted the text, which then has to be read again.
enum class Reading { Rejected, Accepted, Undecided, SpacesRemoved };

// A space met at p: compacts the text from there on (nothing before p held a
// space), after which it has to be read again from its start.
[[gnu::cold]] Reading ReadAgainWithoutSpaces(char *p);

// Integer digits beyond those a 64-bit integer takes exactly.
SoftExtended LongInteger(const char *digits, const char *end);

// Reads the text as it stands.
[[gnu::always_inline]] inline Reading ReadText(char *text, long double &value)
{
    char *p = text;
    const bool negative = *p == '-';
    p += *p == '-' || *p == '+';

    // While the integer stays below 2^64 every step v * 10 + d is exact.
    const char *integerDigits = p;
    std::uint64_t whole = 0;
    for (unsigned d; (d = DigitValue(*p)) <= 9; ++p)
        whole = whole * 10 + d;
    SoftExtended m;
    if (p - integerDigits <= ExactIntegerDigits) [[likely]] {
        m = SoftFromInteger(whole);
    } else {
        if (p - integerDigits > ShortcutDigits)
            return Reading::Undecided;
        m = LongInteger(integerDigits, p);
    }

    if (*p == '.') {
        ++p;
        for (int k = 1;; ++k, ++p) {
            const unsigned d = DigitValue(*p);
            if (d > 9)
                break;
            if (k > ShortcutDigits)
                return Reading::Undecided;
            m = SoftAdd(m, FractionTerms.term[k][d]);
        }
    }

    if (*p == 'e') {
        ++p;
        const bool exponentNegative = *p == '-';
        p += *p == '-' || *p == '+';
        const char *exponentDigits = p;
        unsigned exponent = 0;
        for (unsigned d; (d = DigitValue(*p)) <= 9; ++p)
            exponent = exponent * 10 + d;
        if (p - exponentDigits > ShortcutExponentDigits)
            return Reading::Undecided;
        if (*p == ' ')
            return ReadAgainWithoutSpaces(p);
        if (*p == '.') {
            if (IsDigit(p[1]))
                return Reading::Undecided; // a fractional exponent
            if (p[1] == ' ')
                return ReadAgainWithoutSpaces(p + 1);
        }
        if (exponent > ShortcutExponentLimit)
            return Reading::Undecided;
        // Whatever follows the exponent is ignored, but loses its spaces.
        if (*p != '\0')
            RemoveSpaces(p);
        m = SoftMultiply(m, ExponentPower(exponent, exponentNegative));
    } else if (*p != '\0') {
        if (*p == ' ')
            return ReadAgainWithoutSpaces(p);
        RemoveSpaces(p); // a rejected text loses its spaces all the same
        value = 0.0L;
        return Reading::Rejected;
    }
    SoftStore(m, negative, value);
    return Reading::Accepted;
}

} // namespace text_shortcut_detail

// Reads text as TextToReal does and gives its verdict, with value written
// and the spaces removed for Accepted and Rejected. Undecided means the
// text lies beyond the shortcut (too many digits, a fractional or large
// exponent): value is untouched and the text is as it was or already
// compacted, which the x87 steps read alike. Never touches the unit's
// state.
[[gnu::always_inline]] inline ShortcutVerdict TextToRealByShortcut(char *text, long double &value)
{
    using namespace text_shortcut_detail;
    // A text with spaces is read a second time, after they are removed; that
    // reading meets no space, so the loop ends there.
    Reading reading;
    do
        reading = ReadText(text, value);
    while (reading == Reading::SpacesRemoved);
    switch (reading) {
    case Reading::Accepted:
        return ShortcutVerdict::Accepted;
    case Reading::Rejected:
        return ShortcutVerdict::Rejected;
    default:
        return ShortcutVerdict::Undecided;
    }
}
