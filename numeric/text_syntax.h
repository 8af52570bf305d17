// The bytes a number text gives a meaning to, shared by the x87 steps and
// the integer-arithmetic shortcut that reads the same syntax.
#pragma once

// The digit's value, or above 9 for any byte that is not a digit.
inline unsigned DigitValue(char c) { return static_cast<unsigned char>(c - '0'); }

inline bool IsDigit(char c) { return DigitValue(c) <= 9; }

// Removes the spaces from p on, terminator included, in place.
inline void RemoveSpaces(char *p)
{
    char *out = p;
    while (*out != ' ' && *out != '\0')
        ++out;
    if (*out == '\0')
        return;
    for (const char *in = out;;) {
        const char c = *++in;
        if (c != ' ')
            *out++ = c;
        if (c == '\0')
            return;
    }
}
