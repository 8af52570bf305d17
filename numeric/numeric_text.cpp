// Decimal text <-> extended real. Both directions are fixed sequences of
// extended-precision steps, each rounded to nearest (or truncated where said
// so), so that a text always gives the same bits and a value always the same
// text.
#include "numeric/numeric_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "numeric/numeric_text_paths.h"
#include "numeric/soft_extended.h"
#include "numeric/x87.h"

namespace {

inline bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') <= 9;
}

// One optional sign; true for a minus.
inline bool ReadSign(const char *&p)
{
    if (*p == '-') {
        ++p;
        return true;
    }
    if (*p == '+')
        ++p;
    return false;
}

// Reads [sign] digits [. digits] from p and leaves p on the first byte not
// used. Never fails: no digit at all reads as zero. Every step rounds, so the
// value is built exactly as v = v*10 + d and v = v + (s /= 10) * d.
long double ScanDecimal(const char *&p)
{
    long double v = X87Fence(0.0L);
    long double s = X87Fence(1.0L);
    const bool negative = ReadSign(p);
    while (IsDigit(*p)) {
        v = v * 10 + (*p - '0');
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            s = s / 10;
            v = v + s * (*p - '0');
            ++p;
        }
    }
    return negative ? -v : v;
}


// The shortcut for short texts: the same steps as ScanDecimal and the
// product with the power of ten, done in integer arithmetic with the same
// rounding, so the unit's flags stay clear. Texts with more digits than
// these, a fraction in the exponent or a large exponent take the long way.
constexpr int ShortcutDigits = 30;
constexpr int ShortcutExponentLimit = 27;

struct ShortcutTables {
    // round(s * d), s after k fraction digits, for digit d.
    SoftExtended fractionStep[ShortcutDigits + 1][10];
    SoftExtended power[2 * ShortcutExponentLimit + 1]; // PowerOfTen(k - limit)
    SoftExtended digit[10];
    ShortcutTables()
    {
        SoftExtended s = SoftFromInteger(1);
        for (int k = 1; k <= ShortcutDigits; ++k) {
            s = SoftDivideByTen(s);
            for (unsigned d = 0; d < 10; ++d)
                fractionStep[k][d] = SoftMultiplySmall(s, d);
        }
        for (int k = 0; k < 10; ++k)
            digit[k] = SoftFromInteger(static_cast<std::uint64_t>(k));
        // The powers come from PowerOfTen itself, in the default mode.
        const std::uint16_t saved = X87ControlWord();
        X87SetDefaultControl();
        for (int k = -ShortcutExponentLimit; k <= ShortcutExponentLimit; ++k) {
            bool negative;
            power[k + ShortcutExponentLimit] =
                SoftFromReal(PowerOfTen(X87Fence(static_cast<long double>(k))), negative);
        }
        asm volatile("fldcw %0" : : "m"(saved) : "memory");
    }
};

const ShortcutTables &Shortcut()
{
    static const ShortcutTables tables;
    return tables;
}

// Removes the spaces from p on, terminator included, in place.
void RemoveSpaces(char *p)
{
    char *out = p;
    while (*out != ' ' && *out != '\0')
        ++out;
    if (*out == '\0')
        return;
    for (const char *in = out;;) {
        const char c = *++in;
        if (c != ' ')
            *out++ = c;
        if (c == '\0')
            return;
    }
}

inline unsigned DigitValue(char c)
{
    return static_cast<unsigned char>(c - '0');
}

// The shortcut's verdicts besides accept (1) and reject (0).
constexpr int TakeTheLongWay = -1;
constexpr int SpacesRemoved = -2;

// A space met at p: compacts the text from there on (nothing before p held a
// space), after which it has to be read again from its start.
[[gnu::noinline, gnu::cold]] int ReadAgainWithoutSpaces(char *p)
{
    RemoveSpaces(p);
    return SpacesRemoved;
}

// Integer digits beyond the 19 that a 64-bit integer takes exactly: the
// first 19 as an integer, then the rounded steps v * 10 + d.
[[gnu::noinline]] SoftExtended LongInteger(const char *digits, const char *end, const ShortcutTables &t)
{
    std::uint64_t whole = 0;
    const char *p = digits;
    for (; p < digits + 19; ++p)
        whole = whole * 10 + DigitValue(*p);
    SoftExtended m = SoftFromInteger(whole);
    for (; p < end; ++p)
        m = SoftAdd(SoftMultiplySmall(m, 10), t.digit[DigitValue(*p)]);
    return m;
}

// The conversion in integer arithmetic, reading the text as it stands: 1 or
// 0 for the whole text, TakeTheLongWay when the text is beyond the
// shortcut, SpacesRemoved when it met a space and compacted the text, which
// then has to be read again.
[[gnu::always_inline]] inline int ShortcutScan(char *text, const ShortcutTables &t, long double &value)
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
    if (p - integerDigits <= 19) [[likely]] {
        m = SoftFromInteger(whole);
    } else {
        if (p - integerDigits > ShortcutDigits)
            return TakeTheLongWay;
        m = LongInteger(integerDigits, p, t);
    }

    if (*p == '.') {
        ++p;
        for (int k = 1;; ++k, ++p) {
            const unsigned d = DigitValue(*p);
            if (d > 9)
                break;
            if (k > ShortcutDigits)
                return TakeTheLongWay;
            m = SoftAdd(m, t.fractionStep[k][d]);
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
        if (p - exponentDigits > 4)
            return TakeTheLongWay;
        if (*p == ' ')
            return ReadAgainWithoutSpaces(p);
        if (*p == '.') {
            if (DigitValue(p[1]) <= 9)
                return TakeTheLongWay; // a fractional exponent
            if (p[1] == ' ')
                return ReadAgainWithoutSpaces(p + 1);
        }
        if (exponent > ShortcutExponentLimit)
            return TakeTheLongWay;
        // Whatever follows the exponent is ignored, but loses its spaces.
        if (*p != '\0')
            RemoveSpaces(p);
        // An exponent of negative zero gives the same power as zero.
        const int index = ShortcutExponentLimit + (exponentNegative ? -static_cast<int>(exponent)
                                                                    : static_cast<int>(exponent));
        m = SoftMultiply(m, t.power[index]);
    } else if (*p != '\0') {
        if (*p == ' ')
            return ReadAgainWithoutSpaces(p);
        RemoveSpaces(p); // a rejected text loses its spaces all the same
        return 0;
    }
    SoftStore(m, negative, value);
    return 1;
}

// The shortcut for the whole text: 1 or 0, or TakeTheLongWay. A text with
// spaces is read a second time, after they are removed; that reading meets
// no space, so the loop ends there.
inline int ShortcutTextToReal(char *text, const ShortcutTables &t, long double &value)
{
    int result;
    do
        result = ShortcutScan(text, t, value);
    while (result == SpacesRemoved);
    return result;
}

int Reject(long double &value)
{
    value = 0.0L;
    X87ClearFlags();
    return 0;
}

// The end state of every conversion is the default control word with no
// exception flags. The status word is slow to read but the scan goes on
// while it completes; the result is one word, non-zero when the mode or the
// flags need setting back, so the common case costs a single test.
inline std::uint32_t X87Deviation(std::uint16_t &control, std::uint16_t &status)
{
    asm volatile("fnstcw %0\n\tfnstsw %1" : "=m"(control), "=a"(status) : : "memory");
    return static_cast<std::uint32_t>(control ^ X87DefaultControl) | (status & 0x3Fu);
}

[[gnu::noinline, gnu::cold]] void X87ResetFrom(std::uint16_t control, std::uint16_t status)
{
    if (control != X87DefaultControl) {
        static const std::uint16_t cw = X87DefaultControl;
        asm volatile("fldcw %0" : : "m"(cw) : "memory");
    }
    if (status & 0x3F)
        X87ClearFlags();
}

// The conversion by the x87 steps, with their flag test.
[[gnu::noinline]] int StepByStepTextToReal(char *text, long double &value)
{
    RemoveSpaces(text);
    X87Reset();
    const char *p = text;
    long double v = ScanDecimal(p);
    if (*p == 'e') {
        ++p;
        long double exponent = ScanDecimal(p);
        v = v * PowerOfTen(exponent);
    } else if (*p != '\0') {
        return Reject(value);
    }
    // A number that left the normal range anywhere on the way is refused;
    // inexact and invalid results are not.
    if (X87StatusAfter(v) & (X87Overflow | X87Underflow))
        return Reject(value);
    value = v;
    X87ClearFlags();
    return 1;
}

} // namespace

int ParseReal(char *text, long double &value, bool shortcuts)
{
    if (shortcuts) {
        // No arithmetic of the shortcut touches the unit: only the mode and
        // any flags left from earlier work need setting back.
        const ShortcutTables &tables = Shortcut(); // built on first use, by the unit
        std::uint16_t control, status;
        const std::uint32_t deviation = X87Deviation(control, status);
        const int result = ShortcutTextToReal(text, tables, value);
        if (result >= 0) {
            if (result == 0)
                value = 0.0L;
            if (deviation != 0) [[unlikely]]
                X87ResetFrom(control, status);
            return result;
        }
    }
    return StepByStepTextToReal(text, value);
}

int TextToReal(char *text, long double &value)
{
    return ParseReal(text, value, true);
}

long double PowerOfTen(long double x)
{
    long double y = x * L2T;
    long double i = X87Truncate(y);
    long double f = y - i;
    long double t = X87TwoToXMinusOne(f) + 1;
    return X87Scale(t, i);
}

namespace {

// Decimal digits of n, most significant first, no leading zeros; returns
// the count. buffer holds at least 21 bytes.
unsigned WriteUnsigned(std::uint64_t n, char *buffer)
{
    // The count first, so the digits go straight to their places.
    unsigned count = 1;
    for (std::uint64_t power = 10; count < 20 && n >= power; power *= 10)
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
ValueClass Classify(long double value, std::uint16_t &signExponent)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const unsigned exponent = signExponent & 0x7FFFu;
    const bool integerBit = (significand >> 63) != 0;
    if (exponent == 0)
        return significand == 0 ? ValueClass::Zero : ValueClass::Error;
    if (exponent == 0x7FFF) {
        if (significand != 0x8000000000000000ull)
            return ValueClass::Error;
        return (signExponent & 0x8000u) ? ValueClass::NegativeInfinity : ValueClass::PositiveInfinity;
    }
    return integerBit ? ValueClass::Normal : ValueClass::Error;
}

template <std::size_t Size>
void CopyText(char *text, const char (&fixed)[Size])
{
    std::memcpy(text, fixed, Size);
}

// PowerOfTen of the small whole numbers that serve as precisions, worked out
// once by PowerOfTen itself so that the bits are the same as a fresh call.
constexpr unsigned CachedPowers = 19;

const long double *SmallPowersOfTen()
{
    static const struct Table {
        long double power[CachedPowers];
        Table()
        {
            const std::uint16_t saved = X87ControlWord();
            X87SetDefaultControl();
            for (unsigned k = 0; k < CachedPowers; ++k)
                power[k] = PowerOfTen(X87Fence(static_cast<long double>(k)));
            asm volatile("fldcw %0" : : "m"(saved) : "memory");
        }
    } table;
    return table.power;
}

} // namespace

namespace {

// The decimal logarithm split into E and the mantissa m = 10^F, F in [0, 1):
// L = log10 x in one rounding, its integer part toward zero, and a negative
// fraction moved up by one.
long double DecimalExponent(long double x, std::int32_t &e)
{
    const long double logarithm = X87YLog2X(LG2, x);
    const long double whole = X87Truncate(logarithm);
    long double fraction = logarithm - whole;
    e = static_cast<std::int32_t>(X87ToInt64(whole));
    if (fraction < 0) {
        fraction = fraction + 1;
        e -= 1;
    }
    return PowerOfTen(fraction);
}

// A shortcut to the E and N that the logarithm and the two powers of ten
// produce, for values of moderate size that are not near a power of ten
// or near a rounding tie. Those steps carry a relative error of a few units
// of 2^-64 at most; away from the boundaries by a far wider margin (2^-50)
// the floor of log10 x and the nearest integer of x * 10^(P - E) are what
// they give, and both are found here with comparisons and one exact-scale
// multiplication. Anything closer goes the long way.
constexpr long double ExactPowerOfTen[28] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

constexpr long double ShortcutMargin = 0x1p-50L;
constexpr int ShortcutLowest = -24, ShortcutHighest = 26;

// Decade bounds: entry k - ShortcutLowest holds 10^k (the nearest extended
// real where it is not exact) widened by the margin on each side.
struct DecadeBounds {
    long double above[ShortcutHighest - ShortcutLowest + 2];
    long double below[ShortcutHighest - ShortcutLowest + 2];
};

constexpr DecadeBounds MakeDecadeBounds()
{
    DecadeBounds b{};
    const long double negative[-ShortcutLowest] = {1e-24L, 1e-23L, 1e-22L, 1e-21L, 1e-20L, 1e-19L, 1e-18L, 1e-17L, 1e-16L, 1e-15L, 1e-14L, 1e-13L, 1e-12L, 1e-11L, 1e-10L, 1e-9L, 1e-8L, 1e-7L, 1e-6L, 1e-5L, 1e-4L, 1e-3L, 1e-2L, 1e-1L};
    for (int k = ShortcutLowest; k <= ShortcutHighest + 1; ++k) {
        const long double power = k < 0 ? negative[k - ShortcutLowest] : ExactPowerOfTen[k];
        b.above[k - ShortcutLowest] = power * (1 + ShortcutMargin);
        b.below[k - ShortcutLowest] = power * (1 - ShortcutMargin);
    }
    return b;
}

constexpr DecadeBounds Decades = MakeDecadeBounds();

// E for x well inside a decade from 10^-24 to 10^27, or false. The binary
// exponent of x narrows the decade down to two candidates.
bool ShortcutExponent(long double x, int binary, std::int32_t &e)
{
    if (!(x >= Decades.above[0] && x <= Decades.below[ShortcutHighest - ShortcutLowest + 1]))
        return false;
    // floor(binary * log10 2), exact for the small exponents seen here.
    int k = ((binary * 78913) >> 18) - ShortcutLowest;
    if (k < 0)
        k = 0;
    if (x >= Decades.above[k + 1])
        ++k;
    if (x < Decades.above[k] || x > Decades.below[k + 1])
        return false;
    e = k + ShortcutLowest;
    return true;
}

// N = x * 10^shift rounded to an integer, when that product is well clear
// of a half-integer; otherwise false.
bool ShortcutSignificand(long double x, std::int64_t shift, std::int64_t &n)
{
    if (shift < 0 || shift > 27)
        return false;
    const long double y = x * ExactPowerOfTen[shift];
    if (!(y < 0x1p50L))
        return false;
    const long double nearest = X87RoundToInteger(y);
    const long double off = y > nearest ? y - nearest : nearest - y;
    if (!(0.5L - off > y * ShortcutMargin))
        return false;
    n = X87ToInt64(nearest);
    return true;
}

// Writes a normal value; negative and binary (the unbiased binary exponent)
// come from its encoding.
void FormatNormal(long double value, bool negative, int binary, char *text, unsigned digits,
                  int decimals, bool shortcuts)
{
    if (digits == 0)
        digits = 24;
    else if (digits < 8)
        digits = 8;

    const long double x = negative ? -value : value;

    std::int32_t e = 0;
    long double mantissa = 0;
    const bool shortcutExponent = shortcuts && ShortcutExponent(x, binary, e);
    if (!shortcutExponent)
        mantissa = DecimalExponent(x, e);

    // The exponent's text, only written out for the exponent form.
    char exponentText[12];
    unsigned exponentLength = 0;

    // Form: plain with K integer digits, or one digit and an exponent.
    std::int64_t budget = digits;
    std::uint32_t precision = digits - 2;
    std::int64_t integerDigits = 1;
    bool exponentForm = false;
    if (e > 0) {
        if (static_cast<std::int64_t>(e) + 1 < digits && e + 1 <= 15) {
            integerDigits = e + 1;
        } else {
            exponentForm = true;
            exponentLength = WriteExponent(e, exponentText);
            budget -= exponentLength + 1;
            precision -= exponentLength + 1;
        }
    } else if (e < 0) {
        if (e >= -3) {
            integerDigits = e + 1;
        } else {
            exponentForm = true;
            exponentLength = WriteExponent(e, exponentText);
            budget -= exponentLength + 2;
            precision -= exponentLength + 2;
        }
    }
    if (precision > 15)
        precision = 15;
    if (decimals != -1) {
        std::int64_t wanted = static_cast<std::int64_t>(decimals) + integerDigits;
        precision = static_cast<std::uint32_t>((wanted > 1 ? wanted : 1) - 1);
    }

    // The rounded significand: precision + 1 digits, one more on a carry.
    std::int64_t rounded;
    if (!shortcutExponent || !ShortcutSignificand(x, std::int64_t{precision} - e, rounded)) {
        if (shortcutExponent) {
            std::int32_t sameExponent; // equal to e, which the form already used
            mantissa = DecimalExponent(x, sameExponent);
        }
        const long double scale =
            precision < CachedPowers ? SmallPowersOfTen()[precision]
                                     : PowerOfTen(static_cast<long double>(precision));
        rounded = X87ToInt64(scale * mantissa);
    }
    char significantDigits[21];
    const unsigned digitCount = WriteUnsigned(static_cast<std::uint64_t>(rounded), significantDigits);
    if (digitCount > static_cast<std::uint64_t>(precision) + 1) {
        e += 1;
        if (exponentForm)
            exponentLength = WriteExponent(e, exponentText);
        else
            integerDigits += 1;
    }

    char *out = text;
    if (negative)
        *out++ = '-';
    bool pointWritten = false;
    if (integerDigits <= 0) {
        *out++ = '0';
        *out++ = '.';
        budget -= 2;
        for (std::int64_t k = 0; k < -integerDigits; ++k) {
            *out++ = '0';
            budget -= 1;
        }
        pointWritten = true;
    }
    // The significand's digits, but never fewer than the whole integer part.
    const std::int64_t total = std::max<std::int64_t>(std::int64_t{precision} + 1, integerDigits);
    std::int64_t written = 0;
    for (;;) {
        if (!pointWritten && written == integerDigits) {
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
    if (exponentForm) {
        *out++ = 'e';
        std::memcpy(out, exponentText, exponentLength);
        out += exponentLength;
    }
    *out = '\0';
}

} // namespace

void FormatReal(long double value, char *text, unsigned digits, int decimals, bool shortcuts)
{
    // Sort the encoding by its bits before the value goes through a register
    // (loading a pseudo-denormal would turn it into a normal).
    std::uint16_t signExponent;
    const ValueClass valueClass = Classify(value, signExponent);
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
        FormatNormal(value, (signExponent & 0x8000u) != 0, static_cast<int>(signExponent & 0x7FFFu) - 16383,
                     text, digits, decimals, shortcuts);
        return;
    }
}

void RealToText(long double value, char *text, unsigned digits, int decimals)
{
    FormatReal(value, text, digits, decimals, true);
}
