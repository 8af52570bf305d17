// The 80-bit extended real and the state of the x87 unit that computes with
// it: the layout of the encoding, and the control and status words. This is
// the one place that loads a control word or decodes an encoding by hand.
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
#include <cstring>

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended real");

// The encoding: a 64-bit significand whose top bit is the explicit integer
// bit, then a 16-bit word of the sign and the 15-bit biased exponent.
// value = (-1)^sign * significand * 2^(biased exponent - bias - 63) for a
// normal number.
inline constexpr int ExtendedExponentBias = 16383;
inline constexpr int ExtendedSignificandBits = 64;
inline constexpr std::uint16_t ExtendedSignBit = 0x8000;
// Biased exponent 0 holds zeros and subnormals; all ones (the whole mask)
// holds infinities and not-a-numbers.
inline constexpr std::uint16_t ExtendedExponentMask = 0x7FFF;
inline constexpr std::uint64_t ExtendedIntegerBit = 0x8000000000000000ull;

struct ExtendedFields {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0; // sign bit and biased exponent

    bool Negative() const { return (signExponent & ExtendedSignBit) != 0; }
    unsigned BiasedExponent() const { return signExponent & ExtendedExponentMask; }
    // The binary exponent of the integer bit: value = 1.xxx * 2^this.
    int UnbiasedExponent() const { return static_cast<int>(BiasedExponent()) - ExtendedExponentBias; }
};

// The fields of x straight from its bytes, without loading it into the unit
// (which would turn a pseudo-denormal into a normal).
inline ExtendedFields ExtendedFieldsOf(const long double &x)
{
    ExtendedFields f;
    std::memcpy(&f.significand, &x, sizeof f.significand);
    std::memcpy(&f.signExponent, reinterpret_cast<const unsigned char *>(&x) + sizeof f.significand,
                sizeof f.signExponent);
    return f;
}

// Writes the ten bytes of the encoding into out, again without the unit
// (the padding after them stays as it was).
inline void StoreExtendedFields(long double &out, std::uint16_t signExponent, std::uint64_t significand)
{
    unsigned char bytes[sizeof significand + sizeof signExponent];
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &signExponent, sizeof signExponent);
    std::memcpy(&out, bytes, sizeof bytes);
}

inline long double ExtendedFromFields(std::uint16_t signExponent, std::uint64_t significand)
{
    long double x = 0;
    StoreExtendedFields(x, signExponent, significand);
    return x;
}

// Control word: all six exceptions masked (bits 0-5, bit 6 reads as one),
// 64-bit precision (bits 8-9 = 11), rounding to nearest even (bits 10-11 = 00).
inline constexpr std::uint16_t X87DefaultControl = 0x037F;
// The precision and rounding fields (bits 8-11) of the control word.
inline constexpr std::uint16_t X87PrecisionAndRounding = 0x0F00;

// Status word bits: the six sticky exception flags and condition code C2.
inline constexpr std::uint16_t X87Invalid = 0x0001;
inline constexpr std::uint16_t X87ZeroDivide = 0x0004;
inline constexpr std::uint16_t X87Overflow = 0x0008;
inline constexpr std::uint16_t X87Underflow = 0x0010;
inline constexpr std::uint16_t X87Inexact = 0x0020;
inline constexpr std::uint16_t X87ExceptionFlags = 0x003F;
inline constexpr std::uint16_t X87ConditionC2 = 0x0400;

inline std::uint16_t X87ControlWord()
{
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}

inline void X87LoadControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw) : "memory"); }

// Loads the default control word unless it is already in force: a control
// word load is far slower than reading it.
inline void X87SetDefaultControl()
{
    if (X87ControlWord() != X87DefaultControl)
        X87LoadControlWord(X87DefaultControl);
}

inline void X87ClearFlags() { asm volatile("fnclex" : : : "memory"); }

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

// Both words at once, for work that does not touch the unit and only has to
// leave it in the default state. The status word is slow to read, but the
// work goes on while it completes.
struct X87State {
    std::uint16_t control;
    std::uint16_t status;

    // Non-zero when the mode or the flags need setting back, so that the
    // common case costs a single test.
    std::uint32_t Deviation() const
    {
        return static_cast<std::uint32_t>(control ^ X87DefaultControl) | (status & X87ExceptionFlags);
    }
};

// Filled in place: returned as a value, the two words would be packed
// through a vector register on the way, which costs more than the test.
inline void X87ReadState(X87State &s)
{
    asm volatile("fnstcw %0\n\tfnstsw %1" : "=m"(s.control), "=a"(s.status) : : "memory");
}

// Sets back what a deviating state (see above) has off the default.
[[gnu::noinline, gnu::cold]] inline void X87ResetFrom(const X87State &s)
{
    if (s.control != X87DefaultControl)
        X87LoadControlWord(X87DefaultControl);
    if (s.status & X87ExceptionFlags)
        X87ClearFlags();
}

// Returns x unchanged, but the compiler must assume it was produced here, so
// nothing computed from the result can move above earlier state changes.
inline long double X87Fence(long double x)
{
    asm volatile("" : "+t"(x) : : "memory");
    return x;
}
