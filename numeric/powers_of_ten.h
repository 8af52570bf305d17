// Powers of ten for small whole exponents, in the two forms the shortcuts of
// the conversions need, held once for both: one table, indexed by the
// exponent, with a column the compiler fills and one the unit fills.
#pragma once

// Rows run from 10^-27 to 10^27: 10^27 = 5^27 * 2^27 is the largest power of
// ten an extended real holds exactly (5^27 < 2^64 < 5^28), and the text
// exponents the shortcuts take stay within the same distance below one.
inline constexpr int PowerTableLowest = -27;
inline constexpr int PowerTableHighest = 27;
inline constexpr int LargestExactPowerOfTen = PowerTableHighest;

namespace powers_of_ten_detail {

// The compiler rounds each literal to the nearest extended real.
inline constexpr long double Nearest[PowerTableHighest - PowerTableLowest + 1] = {
    1e-27L, 1e-26L, 1e-25L, 1e-24L, 1e-23L, 1e-22L, 1e-21L, 1e-20L, 1e-19L, 1e-18L, 1e-17L, 1e-16L, 1e-15L, 1e-14L,
    1e-13L, 1e-12L, 1e-11L, 1e-10L, 1e-9L,  1e-8L,  1e-7L,  1e-6L,  1e-5L,  1e-4L,  1e-3L,  1e-2L,  1e-1L,  1e0L,
    1e1L,   1e2L,   1e3L,   1e4L,   1e5L,   1e6L,   1e7L,   1e8L,   1e9L,   1e10L,  1e11L,  1e12L,  1e13L,  1e14L,
    1e15L,  1e16L,  1e17L,  1e18L,  1e19L,  1e20L,  1e21L,  1e22L,  1e23L,  1e24L,  1e25L,  1e26L,  1e27L,
};

} // namespace powers_of_ten_detail

// The extended real nearest to 10^k: exact for k from 0 up.
constexpr long double NearestPowerOfTen(int k) { return powers_of_ten_detail::Nearest[k - PowerTableLowest]; }

namespace powers_of_ten_detail {

struct ComputedPowers {
    long double power[PowerTableHighest - PowerTableLowest + 1];
    ComputedPowers();
};

} // namespace powers_of_ten_detail

// PowerOfTen(k), the power the x87 steps scale by, a few units in the last
// place off NearestPowerOfTen(k) for most k. Worked out by the unit on first
// use, which leaves the unit's mode and flags as it found them (flags that
// were already set may gain more). Handed out in memory, for readers that
// take its bits apart without loading it.
inline const long double &ComputedPowerOfTen(int k)
{
    static const powers_of_ten_detail::ComputedPowers table;
    return table.power[k - PowerTableLowest];
}
