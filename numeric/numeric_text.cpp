// Placeholder until the exact conversions land.
#include "numeric/numeric_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

int TextToReal(char *text, long double &value)
{
    char *out = text;
    for (char *in = text;; ++in) {
        if (*in != ' ')
            *out++ = *in;
        if (*in == '\0')
            break;
    }
    char *end = nullptr;
    value = std::strtold(text, &end);
    return 1;
}

void RealToText(long double value, char *text, unsigned, int)
{
    std::snprintf(text, 20, "%.2Lf", value);
}

long double PowerOfTen(long double x)
{
    return std::pow(10.0L, x);
}
