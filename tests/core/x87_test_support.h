// Helpers for looking at extended reals bit by bit in tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "numeric/x87.h"

// The 80-bit pattern as "EEEE:SSSSSSSSSSSSSSSS": sign and biased exponent,
// then the 64-bit significand, in hexadecimal.
inline std::string Bits(long double x)
{
    const ExtendedFields f = ExtendedFieldsOf(x);
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", f.signExponent, static_cast<unsigned long long>(f.significand));
    return text;
}

// An extended real from its sign-and-exponent word and significand.
inline long double FromBits(std::uint16_t signExponent, std::uint64_t significand)
{
    return ExtendedFromFields(signExponent, significand);
}

inline void LoadControlWord(std::uint16_t cw) { X87LoadControlWord(cw); }
