// Both conversions as plain sequences of x87 steps, each rounded to nearest
// (or truncated where said so). They decide every case; the shortcuts only
// ever reproduce what these give, and hand back whatever they cannot decide.
// The steps of the real-to-text direction are inline, like its shortcut, so
// that the value stays in the unit's registers around them.
#pragma once

#include <cstdint>

#include "numeric/numeric_text.h"
#include "numeric/x87_math.h"

// The whole text-to-real conversion: removes the spaces, reads the text in
// the default mode and refuses a number that left the normal range on the
// way. Returns 1 or 0 as TextToReal does and leaves the default state.
int TextToRealByX87Steps(char *text, long double &value);

// PowerOfTen (declared with the conversions): 10^x = 2^y with y = x * L2T,
// split into its integer part toward zero and the fraction, which the unit
// raises to a power of two on its own.
inline long double PowerOfTenByX87Steps(long double x)
{
    long double y = x * L2T;
    long double i = X87Truncate(y);
    long double f = y - i;
    long double t = X87TwoToXMinusOne(f) + 1;
    return X87Scale(t, i);
}

// For a normal x > 0: the decimal exponent E = floor(log10 x), through one
// rounded logarithm, and returns the mantissa m = 10^(log10 x - E), from 1
// to 10 inclusive. L = log10 x in one rounding, its integer part toward
// zero, and a negative fraction moved up by one.
inline long double DecimalExponent(long double x, std::int32_t &e)
{
    const long double logarithm = X87YLog2X(LG2, x);
    const long double whole = X87Truncate(logarithm);
    long double fraction = logarithm - whole;
    e = static_cast<std::int32_t>(X87ToInt64(whole));
    if (fraction < 0) {
        fraction = fraction + 1;
        e -= 1;
    }
    return PowerOfTenByX87Steps(fraction);
}

// The significand N = PowerOfTen(precision) * mantissa, rounded to an
// extended real and then to a 64-bit integer.
inline std::int64_t RoundedSignificand(long double mantissa, std::uint32_t precision)
{
    return X87ToInt64(PowerOfTenByX87Steps(static_cast<long double>(precision)) * mantissa);
}
