// Decimal text <-> extended real. Both directions are fixed sequences of
// extended-precision steps, each rounded to nearest (or truncated where said
// so), so that a text always gives the same bits and a value always the same
// text.
#include "numeric/numeric_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "numeric/x87.h"

namespace {

inline bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') <= 9;
}

// Reads [sign] digits [. digits] from p and leaves p on the first byte not
// used. Never fails: no digit at all reads as zero. Every step rounds, so the
// value is built exactly as v = v*10 + d and v = v + (s /= 10) * d.
long double ScanDecimal(const char *&p)
{
    long double v = X87Fence(0.0L);
    long double s = X87Fence(1.0L);
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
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

int Reject(long double &value)
{
    value = 0.0L;
    X87ClearFlags();
    return 0;
}

} // namespace

int TextToReal(char *text, long double &value)
{
    // Remove the spaces in place, terminator included.
    char *out = text;
    for (const char *in = text;; ++in) {
        char c = *in;
        if (c != ' ')
            *out++ = c;
        if (c == '\0')
            break;
    }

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
    char reversed[20];
    unsigned count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (unsigned k = 0; k < count; ++k)
        buffer[k] = reversed[count - 1 - k];
    buffer[count] = '\0';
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
ValueClass Classify(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signExponent;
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

void CopyText(char *text, const char *fixed)
{
    std::memcpy(text, fixed, std::strlen(fixed) + 1);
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

void RealToText(long double value, char *text, unsigned digits, int decimals)
{
    // Sort the encoding by its bits before the value goes through a register
    // (loading a pseudo-denormal would turn it into a normal).
    const ValueClass valueClass = Classify(value);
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
        break;
    }

    if (digits == 0)
        digits = 24;
    else if (digits < 8)
        digits = 8;

    const bool negative = value < 0;
    const long double x = negative ? -value : value;

    // Decimal exponent E and mantissa m in [1, 10]: L = log10 x in one
    // rounding, split into its integer part and a fraction in [0, 1).
    const long double logarithm = X87YLog2X(LG2, x);
    const long double whole = X87Truncate(logarithm);
    long double fraction = logarithm - whole;
    std::int32_t e = static_cast<std::int32_t>(X87ToInt64(whole));
    if (fraction < 0) {
        fraction = fraction + 1;
        e -= 1;
    }
    const long double mantissa = PowerOfTen(fraction);

    char exponentText[12];
    unsigned exponentLength = WriteExponent(e, exponentText);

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
            budget -= exponentLength + 1;
            precision -= exponentLength + 1;
        }
    } else if (e < 0) {
        if (e >= -3) {
            integerDigits = e + 1;
        } else {
            exponentForm = true;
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
    const long double scale =
        precision < CachedPowers ? SmallPowersOfTen()[precision]
                                 : PowerOfTen(static_cast<long double>(precision));
    const std::int64_t rounded = X87ToInt64(scale * mantissa);
    char significantDigits[21];
    const unsigned digitCount = WriteUnsigned(static_cast<std::uint64_t>(rounded), significantDigits);
    if (digitCount > static_cast<std::uint64_t>(precision) + 1) {
        e += 1;
        exponentLength = WriteExponent(e, exponentText);
        if (!exponentForm)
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
