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

// Bytes of the character that starts at i of text, for every walk through
// GBK text (cuts, folding, matching, the data file's reader): 4 for a
// GB18030 four-byte form (lead, digit, lead, digit), which texts converted
// from UTF-8 hold for characters that GBK lacks; 2 for a lead byte and the
// byte after it, whatever that is, as the data file has always been read, so
// that no cut falls where the reader sees the middle of a character; 1 for
// anything else (ASCII, a stray byte, a lead byte at the end). A four-byte
// form ends where two pairs would, so the reader's steps stay the same.
constexpr std::size_t GbkCharLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const auto digit = [&](std::size_t k) { return byte(k) >= 0x30 && byte(k) <= 0x39; };
    if (i + 1 >= text.size() || !IsGbkLeadByte(byte(i)))
        return 1;
    if (i + 3 < text.size() && digit(i + 1) && IsGbkLeadByte(byte(i + 2)) && digit(i + 3))
        return 4;
    return 2;
}

// The length of the longest start of text that has at most maxBytes bytes
// and splits no character.
constexpr std::size_t GbkCutLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t i = 0;
    while (i < maxBytes) {
        const std::size_t unit = GbkCharLength(text, i);
        if (i + unit > maxBytes)
            break;
        i += unit;
    }
    return i;
}
