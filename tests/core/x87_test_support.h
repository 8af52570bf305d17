// Helpers for looking at extended reals bit by bit in tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// The 80-bit pattern as "EEEE:SSSSSSSSSSSSSSSS": sign and biased exponent,
// then the 64-bit significand, in hexadecimal.
inline std::string Bits(long double x)
{
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char *>(&x) + 8, 2);
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", signExponent,
                  static_cast<unsigned long long>(significand));
    return text;
}

// An extended real from its sign-and-exponent word and significand.
inline long double FromBits(std::uint16_t signExponent, std::uint64_t significand)
{
    long double x = 0;
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char *>(&x) + 8, &signExponent, 2);
    return x;
}

inline void LoadControlWord(std::uint16_t cw)
{
    asm volatile("fldcw %0" : : "m"(cw) : "memory");
}
