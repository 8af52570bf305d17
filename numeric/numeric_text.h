// Decimal text <-> 80-bit extended real, with the program's own syntax and
// output format. All arithmetic is x87 extended precision.
#pragma once

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended real");

// Converts a decimal text into an extended real. Removes the spaces from the
// text in place. Returns 1 when the text is accepted, 0 otherwise; value is
// always written (positive zero when rejected).
int TextToReal(char *text, long double &value);

// Writes value as a short decimal text into text. digits is the length budget
// (0 means 24, 1 to 7 become 8); decimals is the number of digits after the
// point, or -1 for significant-digit mode. Writes at most digits + 2
// characters and a terminating zero.
void RealToText(long double value, char *text, unsigned digits, int decimals);

// Ten to the power x, as 2^(x * log2 10) split into an integer and a
// fractional power of two. Sets the overflow or underflow flag when the
// result leaves the normal range.
long double PowerOfTen(long double x);

// log2 10 and log10 2 as extended reals, written as significand * 2^n so the
// literal is the exact 80-bit pattern (significand D49A784BCD1B8AFE with
// biased exponent 4000, and 9A209A84FBCFF799 with biased exponent 3FFD).
inline constexpr long double L2T = 0xD49A784BCD1B8AFEp-62L;
inline constexpr long double LG2 = 0x9A209A84FBCFF799p-65L;
