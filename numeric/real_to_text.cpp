// RealToText: sorts the encoding, finds the decimal exponent E and the
// rounded significand N (by the comparison shortcut where it decides, by the
// x87 steps everywhere else), then lays out the text from them.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "numeric/format_shortcut.h"
#include "numeric/numeric_text.h"
#include "numeric/numeric_text_paths.h"
#include "numeric/x87.h"
#include "numeric/x87_steps.h"

namespace {

// The length budget when the caller passes 0, and the least one taken.
constexpr unsigned DefaultBudget = 24;
constexpr unsigned SmallestBudget = 8;

// The longest numbers the display writes out: at most 16 significant digits
// in significant-digit mode (precision 15), and at most 15 integer digits
// in the plain form, which shows values down to 0.001 (E = -3); anything
// beyond takes the exponent form.
constexpr std::uint32_t MostPrecision = 15;
constexpr std::int64_t MostPlainIntegerDigits = 15;
constexpr std::int32_t LowestPlainExponent = -3;

// Scratch texts: the digits of a 64-bit integer (at most 20) and of a
// 32-bit exponent with its sign (at most 11), each with a terminator.
constexpr std::size_t IntegerTextSize = 21;
constexpr std::size_t ExponentTextSize = 12;

// Decimal digits of n, most significant first, no leading zeros; returns
// the count. buffer holds at least IntegerTextSize bytes.
unsigned WriteUnsigned(std::uint64_t n, char *buffer)
{
    // The count first, so the digits go straight to their places.
    unsigned count = 1;
    for (std::uint64_t power = 10; count < IntegerTextSize - 1 && n >= power; power *= 10)
        ++count;
    char *p = buffer + count;
    *p = '\0';
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return count;
}

// The exponent text: a minus sign when negative, no plus, no leading zeros.
unsigned WriteExponent(std::int32_t e, char *buffer)
{
    if (e >= 0)
        return WriteUnsigned(static_cast<std::uint64_t>(e), buffer);
    buffer[0] = '-';
    return 1 + WriteUnsigned(static_cast<std::uint64_t>(-static_cast<std::int64_t>(e)), buffer + 1);
}

enum class ValueClass { Normal, Zero, PositiveInfinity, NegativeInfinity, Error };

// Sorts the 80-bit encoding: zeros, normals (integer bit set), the two
// infinities, and everything else (not-a-numbers, subnormals, pseudo-
// denormals, unnormals, pseudo-infinities).
ValueClass Classify(const ExtendedFields &f)
{
    if (f.BiasedExponent() == 0)
        return f.significand == 0 ? ValueClass::Zero : ValueClass::Error;
    if (f.BiasedExponent() == ExtendedExponentMask) {
        if (f.significand != ExtendedIntegerBit)
            return ValueClass::Error;
        return f.Negative() ? ValueClass::NegativeInfinity : ValueClass::PositiveInfinity;
    }
    return (f.significand & ExtendedIntegerBit) ? ValueClass::Normal : ValueClass::Error;
}

template <std::size_t Size>
void CopyText(char *text, const char (&fixed)[Size])
{
    std::memcpy(text, fixed, Size);
}

// The layout of a normal value's text: plain with integerDigits integer
// digits, or one digit and an exponent; the characters left to fill and the
// digits after the first.
struct NormalForm {
    bool exponentForm = false;
    std::int64_t budget = 0;
    std::uint32_t precision = 0;
    std::int64_t integerDigits = 1;
    // The exponent's text, only written out for the exponent form.
    char exponentText[ExponentTextSize];
    unsigned exponentLength = 0;
};

// The form for decimal exponent e: the precision + 1 digits and the point
// fill the budget of digits characters.
NormalForm ChooseForm(std::int32_t e, unsigned digits, int decimals)
{
    NormalForm form;
    form.budget = digits;
    form.precision = digits - 2;
    form.exponentForm = e > 0 ? !(static_cast<std::int64_t>(e) + 1 < digits && e + 1 <= MostPlainIntegerDigits)
                              : e < LowestPlainExponent;
    if (!form.exponentForm) {
        form.integerDigits = e + 1;
    } else {
        // The exponent's text and the "e" come off the budget and the
        // precision; below one a unit more, although the text already holds
        // its minus sign.
        form.exponentLength = WriteExponent(e, form.exponentText);
        const unsigned taken = form.exponentLength + (e > 0 ? 1 : 2);
        form.budget -= taken;
        form.precision -= taken;
    }
    // Unsigned, so a reduction below zero also ends at the limit.
    if (form.precision > MostPrecision)
        form.precision = MostPrecision;
    if (decimals != -1) {
        std::int64_t wanted = static_cast<std::int64_t>(decimals) + form.integerDigits;
        form.precision = static_cast<std::uint32_t>((wanted > 1 ? wanted : 1) - 1);
    }
    return form;
}

// Writes the sign, the significand's digits with the point, and the
// exponent; without a fixed count of decimals, trailing zeros go.
void WriteNormal(char *text, bool negative, const char *significantDigits, unsigned digitCount, const NormalForm &form,
                 int decimals)
{
    std::int64_t budget = form.budget;
    char *out = text;
    if (negative)
        *out++ = '-';
    bool pointWritten = false;
    if (form.integerDigits <= 0) {
        *out++ = '0';
        *out++ = '.';
        budget -= 2;
        for (std::int64_t k = 0; k < -form.integerDigits; ++k) {
            *out++ = '0';
            budget -= 1;
        }
        pointWritten = true;
    }
    // The significand's digits, but never fewer than the whole integer part.
    const std::int64_t total = std::max<std::int64_t>(std::int64_t{form.precision} + 1, form.integerDigits);
    std::int64_t written = 0;
    for (;;) {
        if (!pointWritten && written == form.integerDigits) {
            *out++ = '.';
            budget -= 1;
            pointWritten = true;
        }
        // Beyond the significand (only when asked for more digits than a
        // 64-bit integer holds) the digits read as zeros.
        *out++ = written < std::int64_t{digitCount} ? significantDigits[written] : '0';
        budget -= 1;
        ++written;
        if (written >= total || budget <= 0)
            break;
    }

    if (decimals == -1 && pointWritten) {
        while (out[-1] == '0')
            --out;
        if (out[-1] == '.')
            --out;
    }
    if (form.exponentForm) {
        *out++ = 'e';
        std::memcpy(out, form.exponentText, form.exponentLength);
        out += form.exponentLength;
    }
    *out = '\0';
}

// Writes a normal value; negative and binary (the unbiased binary exponent)
// come from its encoding.
void FormatNormal(long double value, bool negative, int binary, char *text, unsigned digits, int decimals,
                  bool shortcuts)
{
    if (digits == 0)
        digits = DefaultBudget;
    else if (digits < SmallestBudget)
        digits = SmallestBudget;

    const long double x = negative ? -value : value;

    std::int32_t e = 0;
    long double mantissa = 0;
    const bool shortcutExponent = shortcuts && DecimalExponentByShortcut(x, binary, e);
    if (!shortcutExponent)
        mantissa = DecimalExponent(x, e);

    NormalForm form = ChooseForm(e, digits, decimals);
    const std::uint32_t precision = form.precision;

    // The rounded significand: precision + 1 digits, one more on a carry.
    std::int64_t rounded;
    if (!shortcutExponent || !RoundedSignificandByShortcut(x, std::int64_t{precision} - e, rounded)) {
        if (shortcutExponent) {
            std::int32_t sameExponent; // equal to e, which the form already used
            mantissa = DecimalExponent(x, sameExponent);
        }
        rounded = RoundedSignificand(mantissa, precision);
    }
    char significantDigits[IntegerTextSize];
    const unsigned digitCount = WriteUnsigned(static_cast<std::uint64_t>(rounded), significantDigits);
    if (digitCount > static_cast<std::uint64_t>(precision) + 1) {
        e += 1;
        if (form.exponentForm)
            form.exponentLength = WriteExponent(e, form.exponentText);
        else
            form.integerDigits += 1;
    }
    WriteNormal(text, negative, significantDigits, digitCount, form, decimals);
}

} // namespace

void FormatReal(long double value, char *text, unsigned digits, int decimals, bool shortcuts)
{
    // Sort the encoding by its bits before the value goes through a register
    // (loading a pseudo-denormal would turn it into a normal).
    const ExtendedFields fields = ExtendedFieldsOf(value);
    const ValueClass valueClass = Classify(fields);
    X87SetDefaultControl();
    value = X87Fence(value);

    switch (valueClass) {
    case ValueClass::Zero:
        CopyText(text, "0");
        return;
    case ValueClass::PositiveInfinity:
        CopyText(text, "+\xA1\xDE"); // +∞
        return;
    case ValueClass::NegativeInfinity:
        CopyText(text, "-\xA1\xDE"); // -∞
        return;
    case ValueClass::Error:
        CopyText(text, "Error");
        return;
    case ValueClass::Normal:
        FormatNormal(value, fields.Negative(), fields.UnbiasedExponent(), text, digits, decimals, shortcuts);
        return;
    }
}

void RealToText(long double value, char *text, unsigned digits, int decimals)
{
    FormatReal(value, text, digits, decimals, true);
}
