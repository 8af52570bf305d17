// Looking at eight bytes of text at once, as one 64-bit word loaded from
// memory in the machine's (little-endian) order.
#pragma once

#include <cstdint>
#include <cstring>

// A one in every byte, and the high bit of every byte.
inline constexpr std::uint64_t OnesInEveryByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t HighBitOfEveryByte = 0x8080808080808080ULL;

// The eight bytes at p as one word.
inline std::uint64_t LoadWord(const void *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bits of the bytes of word that are above 127.
constexpr std::uint64_t BytesAbove127(std::uint64_t word) { return word & HighBitOfEveryByte; }

// The position (0 to 7) of the first byte marked in a nonzero result of
// BytesAbove127: the lowest set bit belongs to the first byte.
inline unsigned FirstMarkedByte(std::uint64_t marks) { return unsigned(__builtin_ctzll(marks)) / 8; }

// Whether one of the eight bytes of word is below limit (limit at most 128).
constexpr bool HasByteBelow(std::uint64_t word, unsigned limit)
{
    return ((word - limit * OnesInEveryByte) & ~word & HighBitOfEveryByte) != 0;
}
