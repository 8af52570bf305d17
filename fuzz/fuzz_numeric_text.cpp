// Arbitrary bytes into both conversions. The first byte chooses the target:
// even: the rest is a text for TextToReal, in a heap buffer of exactly its
// size so any read or write past the terminator is caught; odd: the rest is
// an 80-bit pattern (any encoding), a length budget and a decimals count for
// RealToText, into a buffer of exactly the documented maximum size. Both
// are also held against their step-by-step arithmetic without shortcuts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "numeric/numeric_text.h"
#include "numeric/numeric_text_paths.h"
#include "numeric/x87.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The bytes in a heap buffer of exactly their size, with a terminator added
// when they hold none.
std::unique_ptr<char[]> TextBuffer(const std::uint8_t *data, std::size_t size, std::size_t length)
{
    std::unique_ptr<char[]> text(new char[length == size ? size + 1 : size]);
    std::memcpy(text.get(), data, size);
    if (length == size)
        text[size] = '\0';
    return text;
}

void FuzzTextToReal(const std::uint8_t *data, std::size_t size)
{
    // The bytes up to the first zero form the text; whatever follows the
    // terminator must stay as it was.
    const std::size_t length = strnlen(reinterpret_cast<const char *>(data), size);
    std::unique_ptr<char[]> text = TextBuffer(data, size, length);

    long double value = 1.0L;
    const int flag = TextToReal(text.get(), value);
    Check(flag == 0 || flag == 1);
    if (flag == 0) {
        const long double zero = 0.0L;
        Check(std::memcmp(&value, &zero, 10) == 0);
    }

    std::size_t kept = 0;
    for (std::size_t k = 0; k < length; ++k) {
        if (data[k] != ' ')
            Check(text[kept++] == static_cast<char>(data[k]));
    }
    Check(text[kept] == '\0');
    for (std::size_t k = length + 1; k < size; ++k)
        Check(text[k] == static_cast<char>(data[k]));

    Check(X87ControlWord() == X87DefaultControl);
    Check((X87Status() & X87ExceptionFlags) == 0);

    // The step-by-step arithmetic gives the same flag and the same bits.
    std::unique_ptr<char[]> again = TextBuffer(data, size, length);
    long double slow = 2.0L;
    Check(ParseReal(again.get(), slow, false) == flag);
    Check(std::memcmp(&slow, &value, 10) == 0);
}

void FuzzRealToText(const std::uint8_t *data, std::size_t size)
{
    std::uint8_t raw[18] = {};
    std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
    long double value = 0;
    std::memcpy(&value, raw, 10);
    std::uint32_t digits;
    std::int32_t decimals;
    std::memcpy(&digits, raw + 10, 4);
    std::memcpy(&decimals, raw + 14, 4);

    // Keep to the budgets a buffer can be made for: mostly small ones, where
    // the budget cuts the text, sometimes up to a few thousand.
    digits = (digits & 0x80000000u) ? digits % 4096 : digits % 40;
    // Mostly the documented decimals (-1 and up, with room for a 64-bit
    // significand); sometimes any count, which must still keep the bound.
    if (!(raw[17] & 0x80))
        decimals = static_cast<std::int32_t>(static_cast<std::uint32_t>(decimals) % 20) - 1;
    else if (raw[17] & 0x40)
        decimals = decimals % 5000;

    const unsigned budget = digits == 0 ? 24 : digits < 8 ? 8 : digits;
    const std::size_t bufferSize = budget + 3;
    std::unique_ptr<char[]> text(new char[bufferSize]);
    std::memset(text.get(), 0x55, bufferSize);
    RealToText(value, text.get(), digits, decimals);
    const std::size_t length = strnlen(text.get(), bufferSize);
    Check(length <= budget + 2);
    if (digits == 0 && decimals == 2)
        Check(length <= 19);
    Check((X87ControlWord() & X87PrecisionAndRounding) == (X87DefaultControl & X87PrecisionAndRounding));

    std::unique_ptr<char[]> slow(new char[bufferSize]);
    FormatReal(value, slow.get(), digits, decimals, false);
    Check(std::strcmp(slow.get(), text.get()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        FuzzRealToText(data + 1, size - 1);
    else
        FuzzTextToReal(data + 1, size - 1);
    return 0;
}
