// Non-negative extended reals in integer arithmetic, rounded to the 64-bit
// significand, half to even, exactly as the x87 unit rounds its basic
// operations (which are correctly rounded). It lets the text conversion do
// its additions, multiplications and divisions by ten without raising the
// unit's sticky flags, which are expensive to clear again. Only values well
// inside the normal range are handled: the callers keep to short texts.
#pragma once

#include <cstdint>

#include "numeric/x87.h"

struct SoftExtended {
    std::uint64_t significand = 0; // integer bit set, or zero for zero
    int exponent = 0;              // value = significand * 2^exponent
};

namespace soft_extended_detail {

using Wide = unsigned __int128;

constexpr int LeadingZeros(Wide m)
{
    const auto high = static_cast<std::uint64_t>(m >> 64);
    if (high != 0)
        return __builtin_clzll(high);
    return 64 + __builtin_clzll(static_cast<std::uint64_t>(m));
}

// m * 2^exponent, plus a sticky part below m's last bit when sticky is set,
// rounded to 64 significant bits by dropping the low drop bits (m has
// exactly 64 + drop bits). A sticky part comes only with an m of more than
// 64 bits, so it always lies below the rounding position.
constexpr SoftExtended RoundDropping(Wide m, int exponent, int drop, bool sticky)
{
    SoftExtended r;
    auto kept = static_cast<std::uint64_t>(m >> drop);
    const Wide rest = m & ((Wide{1} << drop) - 1);
    const Wide half = Wide{1} << (drop - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1))))
        ++kept;
    r.exponent = exponent + drop;
    if (kept == 0) { // carried out of 64 bits
        r.significand = ExtendedIntegerBit;
        r.exponent += 1;
    } else {
        r.significand = kept;
    }
    return r;
}

// m * 2^exponent (plus a sticky part, as above) rounded to 64 significant
// bits.
constexpr SoftExtended Round(Wide m, int exponent, bool sticky)
{
    SoftExtended r;
    if (m == 0)
        return r; // sticky alone never occurs: callers drop only below a set bit
    const int bits = 128 - LeadingZeros(m);
    if (bits <= 64) {
        r.significand = static_cast<std::uint64_t>(m) << (64 - bits);
        r.exponent = exponent - (64 - bits);
        return r;
    }
    return RoundDropping(m, exponent, bits - 64, sticky);
}

} // namespace soft_extended_detail

constexpr SoftExtended SoftFromInteger(std::uint64_t n)
{
    SoftExtended r;
    if (n != 0) {
        const int shift = __builtin_clzll(n);
        r.significand = n << shift;
        r.exponent = -shift;
    }
    return r;
}

constexpr SoftExtended SoftMultiply(SoftExtended a, SoftExtended b)
{
    using soft_extended_detail::Wide;
    if (a.significand == 0 || b.significand == 0)
        return SoftExtended{};
    // Two significands with their top bits set give 127 or 128 bits.
    const Wide m = Wide{a.significand} * b.significand;
    return soft_extended_detail::RoundDropping(m, a.exponent + b.exponent, 63 + static_cast<int>(m >> 127), false);
}

constexpr SoftExtended SoftMultiplySmall(SoftExtended a, unsigned k)
{
    using soft_extended_detail::Wide;
    return soft_extended_detail::Round(Wide{a.significand} * k, a.exponent, false);
}

constexpr SoftExtended SoftAdd(SoftExtended a, SoftExtended b)
{
    if (a.significand == 0)
        return b;
    if (b.significand == 0)
        return a;
    if (a.exponent < b.exponent) {
        const SoftExtended t = a;
        a = b;
        b = t;
    }
    // b's significand split at a's last bit: high adds to a, low holds the
    // bits below (its top bit the rounding bit), sticky anything further.
    const int shift = a.exponent - b.exponent;
    std::uint64_t high, low;
    bool sticky;
    if (shift == 0) {
        high = b.significand;
        low = 0;
        sticky = false;
    } else if (shift < 64) {
        high = b.significand >> shift;
        low = b.significand << (64 - shift);
        sticky = false;
    } else if (shift < 128) {
        high = 0;
        low = shift == 64 ? b.significand : b.significand >> (shift - 64);
        sticky = shift > 64 && (b.significand << (128 - shift)) != 0;
    } else {
        // b is below a quarter of a's last unit: a stands.
        return a;
    }
    SoftExtended r;
    std::uint64_t sum;
    const bool carry = __builtin_add_overflow(a.significand, high, &sum);
    bool roundBit;
    if (carry) {
        roundBit = sum & 1;
        sticky = sticky || low != 0;
        sum = (sum >> 1) | ExtendedIntegerBit;
        r.exponent = a.exponent + 1;
    } else {
        roundBit = (low >> 63) != 0;
        sticky = sticky || (low << 1) != 0;
        r.exponent = a.exponent;
    }
    if (roundBit && (sticky || (sum & 1))) {
        if (++sum == 0) {
            sum = ExtendedIntegerBit;
            r.exponent += 1;
        }
    }
    r.significand = sum;
    return r;
}

constexpr SoftExtended SoftDivideByTen(SoftExtended a)
{
    using soft_extended_detail::Wide;
    if (a.significand == 0)
        return a;
    const Wide scaled = Wide{a.significand} << 64;
    return soft_extended_detail::Round(scaled / 10, a.exponent - 64, scaled % 10 != 0);
}

// Stores the extended real, negated when negative is set, into out without
// passing it through the unit; the value must lie in the normal range (or
// be zero).
inline void SoftStore(SoftExtended a, bool negative, long double &out)
{
    std::uint16_t signExponent = negative ? ExtendedSignBit : 0;
    if (a.significand != 0)
        signExponent |= static_cast<std::uint16_t>(a.exponent + (ExtendedSignificandBits - 1) + ExtendedExponentBias);
    StoreExtendedFields(out, signExponent, a.significand);
}

// The extended real as a SoftExtended: its magnitude, with negative set
// from its sign. Only for zeros and normal values.
inline SoftExtended SoftFromReal(const long double &x, bool &negative)
{
    const ExtendedFields f = ExtendedFieldsOf(x);
    negative = f.Negative();
    SoftExtended a;
    a.significand = f.significand;
    a.exponent = f.significand == 0 ? 0 : f.UnbiasedExponent() - (ExtendedSignificandBits - 1);
    return a;
}
