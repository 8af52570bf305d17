// A shortcut to the E and N of the real-to-text conversion, by comparisons
// and one exact scaling instead of the logarithm and two powers of ten. Each
// half either finds exactly what the x87 steps would give or says that it
// cannot decide, and the steps answer.
//
// The logarithm and the two powers of ten of the x87 steps carry a relative
// error of a few units of 2^-64 at most. Away from the boundaries where E or
// N change by a far wider margin, the floor of log10 x and the nearest
// integer of x * 10^(P - E) are what those steps give, and both are found
// here with comparisons and one multiplication by an exact power of ten.
// Anything closer is left to the steps. Everything is inline, so that the
// value stays in the unit's registers: passing an extended real to a
// function of its own goes through memory.
#pragma once

#include <cstdint>

#include "numeric/powers_of_ten.h"
#include "numeric/x87_math.h"

namespace format_shortcut_detail {

// How far from a decade or half-integer boundary a value must lie, relative
// to its size, for the shortcut to decide it: 2^-50, thousands of times the
// error of the x87 steps.
inline constexpr long double ShortcutMargin = 0x1p-50L;

// The decades the shortcut decides E in: from 10^-24 up to 10^27. Further
// down, the shift P - E of the significand would pass the exact powers for
// any precision above 2, so the shortcut would find E only to give up on N;
// further up, the bound 10^28 above the last decade is no longer exact.
inline constexpr int ShortcutLowest = -24;
inline constexpr int ShortcutHighest = LargestExactPowerOfTen - 1;
static_assert(ShortcutLowest > PowerTableLowest);

// Products from 2^50 up are left to the steps at once: there the margin,
// y * 2^-50, is a whole unit, which no product can clear.
inline constexpr long double ShortcutSignificandLimit = 0x1p50L;

// floor(b * log10 2) as (b * 78913) >> 18: 78913 / 2^18 lies within 2^-20
// of log10 2, which keeps the floor exact for every |b| below 1600, far
// beyond the binary exponents of the decades here.
constexpr int DecadeOfBinaryExponent(int binary) { return (binary * 78913) >> 18; }

// Decade bounds: 10^k widened by the margin on either side, for k from
// ShortcutLowest to ShortcutHighest + 1.
struct DecadeBounds {
    long double above[ShortcutHighest - ShortcutLowest + 2];
    long double below[ShortcutHighest - ShortcutLowest + 2];

    constexpr DecadeBounds() : above{}, below{}
    {
        for (int k = ShortcutLowest; k <= ShortcutHighest + 1; ++k) {
            above[k - ShortcutLowest] = NearestPowerOfTen(k) * (1 + ShortcutMargin);
            below[k - ShortcutLowest] = NearestPowerOfTen(k) * (1 - ShortcutMargin);
        }
    }
};

inline constexpr DecadeBounds Decades;

inline long double DecadeAbove(int k) { return Decades.above[k - ShortcutLowest]; }

inline long double DecadeBelow(int k) { return Decades.below[k - ShortcutLowest]; }

} // namespace format_shortcut_detail

// E = floor(log10 x) for a normal x > 0 whose unbiased binary exponent is
// binary, or false when x is near a power of ten or outside the decades the
// shortcut covers.
inline bool DecimalExponentByShortcut(long double x, int binary, std::int32_t &e)
{
    using namespace format_shortcut_detail;
    if (!(x >= DecadeAbove(ShortcutLowest) && x <= DecadeBelow(ShortcutHighest + 1)))
        return false;
    // The binary exponent narrows the decade down to two candidates.
    int k = DecadeOfBinaryExponent(binary);
    if (k < ShortcutLowest)
        k = ShortcutLowest;
    if (x >= DecadeAbove(k + 1))
        ++k;
    if (x < DecadeAbove(k) || x > DecadeBelow(k + 1))
        return false;
    e = k;
    return true;
}

// N = x * 10^shift rounded to an integer, or false when that product is
// near a half-integer, too large, or shift is beyond the exact powers.
inline bool RoundedSignificandByShortcut(long double x, std::int64_t shift, std::int64_t &n)
{
    using namespace format_shortcut_detail;
    if (shift < 0 || shift > LargestExactPowerOfTen)
        return false;
    const long double y = x * NearestPowerOfTen(static_cast<int>(shift));
    if (!(y < ShortcutSignificandLimit))
        return false;
    const long double nearest = X87RoundToInteger(y);
    const long double off = y > nearest ? y - nearest : nearest - y;
    if (!(0.5L - off > y * ShortcutMargin))
        return false;
    n = X87ToInt64(nearest);
    return true;
}
