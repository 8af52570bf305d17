// Both conversions as plain sequences of x87 steps, each rounded to nearest
// (or truncated where said so). They decide every case; the shortcuts only
// ever reproduce what these give, and hand back whatever they cannot decide.
// PowerOfTen, one of these steps, is declared with the conversions.
#pragma once

#include <cstdint>

// The whole text-to-real conversion: removes the spaces, reads the text in
// the default mode and refuses a number that left the normal range on the
// way. Returns 1 or 0 as TextToReal does and leaves the default state.
int TextToRealByX87Steps(char *text, long double &value);

// For a normal x > 0: the decimal exponent E = floor(log10 x), through one
// rounded logarithm, and returns the mantissa m = 10^(log10 x - E), from 1
// to 10 inclusive.
long double DecimalExponent(long double x, std::int32_t &e);

// The significand N = PowerOfTen(precision) * mantissa, rounded to an
// extended real and then to a 64-bit integer.
std::int64_t RoundedSignificand(long double mantissa, std::uint32_t precision);
