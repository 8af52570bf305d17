// The x87 primitives the numeric and angle code is built on, as inline
// assembly. Everything here works on the 80-bit extended real in the x87
// register stack, so each operation rounds exactly once, to the 64-bit
// significand, under the current control word.
//
// Ordering: the compiler treats long double arithmetic as free of side
// effects and may move it across anything that does not depend on its
// result. The state operations below are volatile and clobber memory, so
// they stay in program order with each other and with memory accesses; a
// computation is kept after a state change by passing its input through
// X87Fence, and kept before a flag test by handing its result to
// X87StatusAfter.
#pragma once

#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended real");

// Control word: all six exceptions masked (bits 0-5, bit 6 reads as one),
// 64-bit precision (bits 8-9 = 11), rounding to nearest even (bits 10-11 = 00).
inline constexpr std::uint16_t X87DefaultControl = 0x037F;

// Status word bits.
inline constexpr std::uint16_t X87Invalid = 0x0001;
inline constexpr std::uint16_t X87ZeroDivide = 0x0004;
inline constexpr std::uint16_t X87Overflow = 0x0008;
inline constexpr std::uint16_t X87Underflow = 0x0010;
inline constexpr std::uint16_t X87Inexact = 0x0020;
inline constexpr std::uint16_t X87ConditionC2 = 0x0400;

inline std::uint16_t X87ControlWord()
{
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}

// Loads the default control word unless it is already in force: a control
// word load is far slower than reading it.
inline void X87SetDefaultControl()
{
    if (X87ControlWord() != X87DefaultControl) {
        static const std::uint16_t cw = X87DefaultControl;
        asm volatile("fldcw %0" : : "m"(cw) : "memory");
    }
}

inline void X87ClearFlags()
{
    asm volatile("fnclex" : : : "memory");
}

// The state a freshly initialised unit has (control word 037F, no flags),
// without emptying the register stack the compiler may be using.
inline void X87Reset()
{
    X87SetDefaultControl();
    X87ClearFlags();
}

// The status word, read only after value has been computed.
inline std::uint16_t X87StatusAfter(long double value)
{
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=a"(sw) : "f"(value) : "memory");
    return sw;
}

inline std::uint16_t X87Status()
{
    std::uint16_t sw;
    asm volatile("fnstsw %0" : "=a"(sw) : : "memory");
    return sw;
}

// Returns x unchanged, but the compiler must assume it was produced here, so
// nothing computed from the result can move above earlier state changes.
inline long double X87Fence(long double x)
{
    asm volatile("" : "+t"(x) : : "memory");
    return x;
}

// 2^x - 1, for |x| < 1.
inline long double X87TwoToXMinusOne(long double x)
{
    asm("f2xm1" : "+t"(x));
    return x;
}

// y * log2(x), rounded once.
inline long double X87YLog2X(long double y, long double x)
{
    long double r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

// x * 2^n for an integral n: exact unless the result leaves the normal range.
inline long double X87Scale(long double x, long double n)
{
    long double r;
    asm("fscale" : "=t"(r) : "0"(x), "u"(n));
    return r;
}

inline long double X87Pi()
{
    long double r;
    asm("fldpi" : "=t"(r));
    return r;
}

// The angle of the point (x, y): atan2(y, x).
inline long double X87ArcTan2(long double y, long double x)
{
    long double r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

inline long double X87Sqrt(long double x)
{
    asm("fsqrt" : "+t"(x));
    return x;
}

// Rounds to an integer in the current rounding mode (to nearest in ours).
inline long double X87RoundToInteger(long double x)
{
    asm("frndint" : "+t"(x));
    return x;
}

// Truncates toward zero. Rounds to nearest and steps back one where that
// went away from zero, which gives the same value as rounding with the
// chop mode without the two control-word loads.
inline long double X87Truncate(long double x)
{
    long double r = X87RoundToInteger(x);
    if (x > 0 && r > x)
        r -= 1;
    else if (x < 0 && r < x)
        r += 1;
    if (r == 0)
        r = __builtin_copysignl(0.0L, x);
    return r;
}

// Rounds to a 64-bit integer in the current rounding mode; a value out of
// range (or not a number) gives 8000000000000000 hex, as the unit does.
inline std::int64_t X87ToInt64(long double x)
{
    std::int64_t n;
    asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
    return n;
}

// The trigonometric instructions take arguments below 2^63 in magnitude.
// Larger ones are first reduced modulo 2*pi by partial remainders; infinities
// and not-a-numbers give a not-a-number.
inline bool X87TrigInRange(long double x)
{
    return __builtin_fabsl(x) < 0x1p63L;
}

inline long double X87ReduceAngle(long double x)
{
    if (x != x || x - x != 0)
        return x - x;
    long double twoPi = X87Pi() * 2;
    asm("1: fprem1\n\t"
        "fnstsw %%ax\n\t"
        "testw $0x400, %%ax\n\t"
        "jnz 1b"
        : "+t"(x)
        : "u"(twoPi)
        : "ax");
    return x;
}

inline long double X87Sin(long double x)
{
    if (!X87TrigInRange(x))
        x = X87ReduceAngle(x);
    asm("fsin" : "+t"(x));
    return x;
}

inline long double X87Cos(long double x)
{
    if (!X87TrigInRange(x))
        x = X87ReduceAngle(x);
    asm("fcos" : "+t"(x));
    return x;
}

inline long double X87Tan(long double x)
{
    if (!X87TrigInRange(x))
        x = X87ReduceAngle(x);
    // fptan pushes 1 above the tangent; drop it.
    asm("fptan\n\tfstp %%st(0)" : "+t"(x));
    return x;
}
