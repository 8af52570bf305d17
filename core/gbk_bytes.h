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

// Whether the bytes at i to i + 3 of text form one four-byte GB18030
// character (the form that characters beyond GBK take).
constexpr bool IsGb18030Quad(std::string_view text, std::size_t i)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return i + 3 < text.size() && IsGbkLeadByte(static_cast<unsigned char>(text[i])) && digit(text[i + 1]) &&
           IsGbkLeadByte(static_cast<unsigned char>(text[i + 2])) && digit(text[i + 3]);
}

// The length of the longest start of text that has at most maxBytes bytes
// and splits no character.
constexpr std::size_t GbkCutLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t i = 0;
    for (;;) {
        const std::size_t unit = IsGbkPair(text, i) ? 2 : IsGb18030Quad(text, i) ? 4 : 1;
        if (i + unit > maxBytes)
            return i;
        i += unit;
    }
}
