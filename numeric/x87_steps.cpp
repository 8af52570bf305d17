// The conversions step by step in extended precision. Every step rounds to
// the 64-bit significand, so a text always gives the same bits and a value
// always the same digits; the order of the steps is what fixes those bits.
#include "numeric/x87_steps.h"

#include "numeric/text_syntax.h"
#include "numeric/x87.h"

namespace {

// One optional sign; true for a minus.
inline bool ReadSign(const char *&p)
{
    if (*p == '-') {
        ++p;
        return true;
    }
    if (*p == '+')
        ++p;
    return false;
}

// Reads [sign] digits [. digits] from p and leaves p on the first byte not
// used. Never fails: no digit at all reads as zero. Every step rounds, so the
// value is built exactly as v = v*10 + d and v = v + (s /= 10) * d.
long double ScanDecimal(const char *&p)
{
    long double v = X87Fence(0.0L);
    long double s = X87Fence(1.0L);
    const bool negative = ReadSign(p);
    while (IsDigit(*p)) {
        v = v * 10 + (*p - '0');
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            s = s / 10;
            v = v + s * (*p - '0');
            ++p;
        }
    }
    return negative ? -v : v;
}

int Reject(long double &value)
{
    value = 0.0L;
    X87ClearFlags();
    return 0;
}

} // namespace

int TextToRealByX87Steps(char *text, long double &value)
{
    RemoveSpaces(text);
    X87Reset();
    const char *p = text;
    long double v = ScanDecimal(p);
    if (*p == 'e') {
        ++p;
        long double exponent = ScanDecimal(p);
        v = v * PowerOfTen(exponent);
    } else if (*p != '\0') {
        return Reject(value);
    }
    // A number that left the normal range anywhere on the way is refused;
    // inexact and invalid results are not.
    if (X87StatusAfter(v) & (X87Overflow | X87Underflow))
        return Reject(value);
    value = v;
    X87ClearFlags();
    return 1;
}

long double PowerOfTen(long double x) { return PowerOfTenByX87Steps(x); }
