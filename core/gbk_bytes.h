// The shape of GBK text byte by byte, without any conversion table: which
// bytes open a two-byte character and which may close one. Shared by the data
// file, the window system and the window's own text handling.
#pragma once

#include <cstddef>
#include <string_view>

// A byte that opens a two-byte character.
constexpr bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// A byte that may close a two-byte character (never DEL).
constexpr bool IsGbkTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Whether the bytes at i and i + 1 of text form one two-byte character.
constexpr bool IsGbkPair(std::string_view text, std::size_t i)
{
    return i + 1 < text.size() && IsGbkLeadByte(static_cast<unsigned char>(text[i])) &&
           IsGbkTrailByte(static_cast<unsigned char>(text[i + 1]));
}
