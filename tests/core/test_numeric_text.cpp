#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numeric/numeric_text.h"
#include "numeric/numeric_text_paths.h"
#include "numeric/x87.h"
#include "x87_test_support.h"

namespace {

long double UlpsBelow(long double x, int n)
{
    for (int k = 0; k < n; ++k)
        x = std::nextafter(x, 0.0L);
    return x;
}

struct Parsed {
    int flag;
    long double value;
    std::string buffer;
};

Parsed Parse(const std::string &text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    Parsed result{-1, 12345.0L, {}};
    result.flag = TextToReal(buffer.data(), result.value);
    result.buffer = buffer.data();
    return result;
}

// Control words other than the default, which the conversions must not
// compute in.
const struct {
    const char *name;
    std::uint16_t controlWord;
} OtherModes[] = {{"round up", 0x0B7F}, {"53-bit precision", 0x027F}, {"chop", 0x0F7F}};

// A value with enough digits to tell it from its neighbours.
std::string Shown(long double x)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.21Lg", x);
    return text;
}

} // namespace

TEST(Constants, ExactBitPatterns)
{
    EXPECT_EQ(Bits(L2T), "4000:D49A784BCD1B8AFE");
    EXPECT_EQ(Bits(LG2), "3FFD:9A209A84FBCFF799");
}

// Accepted texts whose value is known bit for bit (signs of zero included).
TEST(TextToReal, AcceptedValues)
{
    const struct {
        const char *text;
        long double value;
    } cases[] = {
        {"12", 12},
        {"+120.5", 120.5L},
        {"-12.5", -12.5L},
        {".5", 0.5L},
        {"5.", 5},
        {"-.5", -0.5L},
        {"", 0.0L},
        {".", 0.0L},
        {"+.", 0.0L},
        {"-", -0.0L},
        {"-0", -0.0L},
        {"e5", 0.0L},
        {"-e5", -0.0L},
        {"e", 0.0L},
        {"1e", 1},
        {"1e-", 1},
        {"1e--5", 1},
        {"0.1", 0.1L},
        {"0.05", UlpsBelow(0.05L, 1)},
        {"120.125", UlpsBelow(120.125L, 1)},
        {"18446744073709551617", 18446744073709551616.0L},
        {"1e4", UlpsBelow(10000, 2)},
    };
    for (const auto &c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.flag, 1) << '"' << c.text << '"';
        EXPECT_EQ(Bits(p.value), Bits(c.value)) << '"' << c.text << '"';
    }
    // Exact decimal digits of the results the rounding steps give.
    char text[8] = "0.05";
    long double v;
    TextToReal(text, v);
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.25Lf", v);
    EXPECT_STREQ(shown, "0.0499999999999999999972895");
}

// Texts with an exponent: the exponent's sign, point and trailing bytes.
TEST(TextToReal, ExponentForms)
{
    const Parsed e5 = Parse("1e5");
    ASSERT_EQ(e5.flag, 1);
    for (const char *text : {"1e5x", "1e5e5", "1 e 5", "1e+5", "+1e5.", "1e5\xC4\xCF"}) {
        const Parsed p = Parse(text);
        EXPECT_EQ(p.flag, 1) << text;
        EXPECT_EQ(Bits(p.value), Bits(e5.value)) << text;
    }
    EXPECT_EQ(Bits(Parse("1.5e1").value), Bits(15.0L));
    EXPECT_EQ(Bits(Parse("1.5e+1").value), Bits(15.0L));
    EXPECT_NEAR(static_cast<double>(Parse("1e2.5").value), 316.2277660168379, 1e-9);
    EXPECT_NEAR(static_cast<double>(Parse("-2.5e-3").value), -0.0025, 1e-18);

    // The limits of the normal range, for the mantissa, the power of ten
    // and the product alike.
    const Parsed big = Parse("1e4932");
    EXPECT_EQ(big.flag, 1);
    EXPECT_NEAR(static_cast<double>(big.value / 1e4931L), 9.999999999999995777, 1e-12);
    EXPECT_EQ(Parse("1e-4931").flag, 1);
    EXPECT_EQ(Parse(std::string(4000, '9')).flag, 1);
}

TEST(TextToReal, RejectedTextsGivePositiveZero)
{
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"uppercase E", "1E5"},
        {"second point", "1.2.3"},
        {"comma", "1,5"},
        {"two signs", "++1"},
        {"minus then plus", "-+1"},
        {"trailing sign", "1-"},
        {"hexadecimal", "0x10"},
        {"leading tab", "\t1"},
        {"trailing newline", "1\n"},
        {"Chinese character", "\xC4\xCF"},
        {"number then Chinese character", "12\xB6\xC8"},
        {"mantissa too large", "1.19e4932"},
        {"power too large", "1e4933"},
        {"power too small", "1e-4932"},
        {"power below normal, product not", "3.4e-4932"},
        {"zero times an overflowing power", "0e5000"},
        {"zero times an underflowing power", "0e-5000"},
        {"20-digit exponent", "1e99999999999999999999"},
        {"100000 integer digits", std::string(100000, '7')},
        {"fraction of 100000 digits", "0." + std::string(100000, '3')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.flag, 0);
        EXPECT_EQ(Bits(p.value), Bits(0.0L));
    }
}

TEST(TextToReal, RemovesSpacesInPlaceEvenWhenRejecting)
{
    const Parsed accepted = Parse(" 1 2 ");
    EXPECT_EQ(accepted.flag, 1);
    EXPECT_EQ(Bits(accepted.value), Bits(12.0L));
    EXPECT_EQ(accepted.buffer, "12");

    const Parsed rejected = Parse(" 1 E 5\t ");
    EXPECT_EQ(rejected.flag, 0);
    EXPECT_EQ(rejected.buffer, "1E5\t");

    // Nothing after the terminator is touched.
    char text[] = "3 4\0 9";
    long double v;
    TextToReal(text, v);
    EXPECT_EQ(std::memcmp(text, "34\0\0 9", 7), 0);
}

// Whatever mode and flags it finds, the conversion computes in the default
// mode and leaves it with the flags clear.
TEST(TextToReal, ResetsAndLeavesTheDefaultState)
{
    // First call of the process (CTest runs each test on its own): whatever
    // is set up on first use must not leave flags behind either.
    char first[] = "0.1";
    long double expected;
    EXPECT_EQ(TextToReal(first, expected), 1);
    EXPECT_EQ(X87Status() & X87ExceptionFlags, 0);
    for (const auto &[name, cw] : OtherModes) {
        SCOPED_TRACE(name);
        LoadControlWord(cw);
        volatile long double huge = 1e4000L;
        (void)(huge * huge); // leave an overflow flag set
        char text[] = "0.1";
        long double v;
        EXPECT_EQ(TextToReal(text, v), 1);
        EXPECT_EQ(Bits(v), Bits(expected));
        EXPECT_EQ(X87ControlWord(), X87DefaultControl);
        EXPECT_EQ(X87Status() & X87ExceptionFlags, 0);
    }
    char text[] = "1e5000";
    long double v;
    EXPECT_EQ(TextToReal(text, v), 0);
    EXPECT_EQ(X87Status() & X87ExceptionFlags, 0);
}

// The first text with an exponent works out the powers of ten it scales by
// with the unit, which must not leave flags behind either (again the first
// such call of the process).
TEST(TextToReal, FirstExponentLeavesTheFlagsClear)
{
    char text[] = "2.5e3";
    long double v;
    EXPECT_EQ(TextToReal(text, v), 1);
    EXPECT_EQ(X87Status() & X87ExceptionFlags, 0);
}

TEST(PowerOfTen, RangeFlags)
{
    const struct {
        const char *name;
        long double exponent;
        std::uint16_t rangeFlags; // of overflow and underflow, those raised
    } cases[] = {
        {"below the normal range", -4932.0L, X87Underflow},
        {"above the normal range", 5000.0L, X87Overflow},
        {"smallest normal power", -4931.0L, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        X87Reset();
        const long double power = PowerOfTen(X87Fence(c.exponent));
        EXPECT_EQ(X87StatusAfter(power) & (X87Underflow | X87Overflow), c.rangeFlags);
        if (c.rangeFlags == X87Overflow) {
            EXPECT_TRUE(std::isinf(power));
        }
    }
    X87Reset();
}

namespace {

std::string Format(long double value, unsigned digits, int decimals)
{
    char text[64];
    std::memset(text, 'X', sizeof text);
    RealToText(value, text, digits, decimals);
    return text;
}

struct FormatCase {
    long double value;
    unsigned digits;
    int decimals;
    const char *text;
};

void ExpectFormats(const std::vector<FormatCase> &cases)
{
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.value, c.digits, c.decimals), c.text)
            << "value " << Shown(c.value) << " digits " << c.digits << " decimals " << c.decimals;
}

} // namespace

// The form every caller of the program uses: budget 24, two decimals.
TEST(RealToText, TwoDecimals)
{
    ExpectFormats({
        {0.0L, 0, 2, "0"},
        {-0.0L, 0, 2, "0"},
        {45, 0, 2, "45.00"},
        {-90, 0, 2, "-90.00"},
        {120.5L, 0, 2, "120.50"},
        {123.456L, 0, 2, "123.46"},
        {65.4321L, 0, 2, "65.43"},
        {-2.5L, 0, 2, "-2.50"},
        {1.0L / 3, 0, 2, "0.33"},
        {2.0L / 3, 0, 2, "0.67"},
        {0.5L, 0, 2, "0.50"},
        {0.05L, 0, 2, "0.05"},
        {0.0123L, 0, 2, "0.01"},
        {0.004L, 0, 2, "0.004"},
        {0.00999L, 0, 2, "0.01"},
        {0.0996L, 0, 2, "0.1"},
        {0.996L, 0, 2, "1.0"},
        {9.996L, 0, 2, "10.0"},
        {99.999L, 0, 2, "100.0"},
        {0.0009999L, 0, 2, "1.00e-3"},
        {0.000999L, 0, 2, "9.99e-4"},
        {0.0004L, 0, 2, "4.00e-4"},
        {-0.0004L, 0, 2, "-4.00e-4"},
        {0.00045L, 0, 2, "4.50e-4"},
        {0.00005L, 0, 2, "5.00e-5"},
        {123456789012345.0L, 0, 2, "123456789012345.00"},
        {-999999999999999.99L, 0, 2, "-999999999999999.99"},
        {1234567890123456.0L, 0, 2, "1.23e15"},
        {1e19L, 0, 2, "1.00e19"},
        {1e-4000L, 0, 2, "1.00e-4000"},
        {-1.18e4932L, 0, 2, "-1.18e4932"},
    });
}

// Exact powers of ten must not lose their leading digit to the logarithm.
TEST(RealToText, ExactPowersOfTen)
{
    long double power = 1;
    for (int k = 0; k <= 27; ++k, power *= 10) {
        const std::string expected = k < 15 ? "1" + std::string(k, '0') + ".00" : "1.00e" + std::to_string(k);
        EXPECT_EQ(Format(power, 0, 2), expected) << k;
        EXPECT_EQ(Format(power, 0, -1), k < 15 ? "1" + std::string(k, '0') : "1e" + std::to_string(k)) << k;
    }
}

TEST(RealToText, SignificantDigits)
{
    ExpectFormats({
        {12.345L, 0, -1, "12.345"},
        {-2.5L, 0, -1, "-2.5"},
        {100, 0, -1, "100"},
        {1.0L / 3, 0, -1, "0.3333333333333333"},
        {2.0L / 3, 0, -1, "0.6666666666666667"},
        {22.0L / 7, 0, -1, "3.142857142857143"},
        {0.0004L, 0, -1, "4e-4"},
        {-0.000123L, 0, -1, "-1.23e-4"},
        {1.0L / 1024, 0, -1, "9.765625e-4"},
        {1234567890123456.0L, 0, -1, "1.234567890123456e15"},
        {12345678901234567.0L, 0, -1, "1.234567890123457e16"},
        {1e20L, 0, -1, "1e20"},
        {1.0L / 3, 8, -1, "0.333333"},
        {2.0L / 3, 8, -1, "0.666666"},
        {22.0L / 7, 8, -1, "3.142857"},
        {123.456789L, 8, -1, "123.4568"},
        {1234567.89L, 8, -1, "1234568"},
        {9999999.7L, 8, -1, "10000000"},
        {12345678.9L, 8, -1, "1.2346e7"},
        {0.0123456789L, 8, -1, "0.012345"},
        {1.5e20L, 8, -1, "1.5e20"},
        {1.2345678e-20L, 8, -1, "1.2e-20"},
        {1.0L / 3, 3, -1, "0.333333"}, // budgets below 8 count as 8
        {1.5e-1000L, 8, -1, "1e-1000"},
    });
}

TEST(RealToText, OtherDecimals)
{
    ExpectFormats({
        {3.14159L, 0, 4, "3.1416"},
        {2.0L / 3, 0, 4, "0.6667"},
        {-0.000123L, 0, 4, "-1.2300e-4"},
        {12345.6789L, 0, 4, "12345.6789"},
        {12.7L, 0, 0, "13"},
        {-7.4L, 0, 0, "-7"},
        {0.4L, 0, 0, "0.4"},
        {9.7L, 0, 0, "10"},
        {999.7L, 0, 0, "1000"},
        {1234567.891L, 8, 2, "1234567.8"},
        {123456.789L, 8, 2, "123456.7"},
        {12345678, 8, 2, "1.23e7"},
    });
}

// Every encoding that is neither zero, normal nor infinite reads "Error".
TEST(RealToText, Classification)
{
    const struct {
        const char *name;
        long double value;
        const char *text;
    } cases[] = {
        {"positive infinity", __builtin_infl(), "+\xA1\xDE"},
        {"negative infinity", -__builtin_infl(), "-\xA1\xDE"},
        {"not-a-number", __builtin_nanl(""), "Error"},
        {"negative not-a-number", -__builtin_nanl(""), "Error"},
        {"subnormal", 0x1p-16400L, "Error"},
        {"pseudo-denormal", FromBits(0x0000, 0x8000000000000001ull), "Error"},
        {"unnormal", FromBits(0x3FFF, 0x4000000000000000ull), "Error"},
        {"pseudo-infinity", FromBits(0x7FFF, 0x0000000000000000ull), "Error"},
        {"pseudo-NaN", FromBits(0x7FFF, 0x4000000000000000ull), "Error"},
        {"one", FromBits(0x3FFF, 0x8000000000000000ull), "1.00"},
        {"smallest normal", FromBits(0x0001, 0x8000000000000000ull), "3.36e-4932"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.value, 0, 2), c.text) << c.name << ", " << Bits(c.value);
}

TEST(RealToText, LeavesRoundToNearestExtended)
{
    for (const auto &[name, cw] : OtherModes) {
        SCOPED_TRACE(name);
        LoadControlWord(cw);
        EXPECT_EQ(Format(2.0L / 3, 0, -1), "0.6666666666666667");
        EXPECT_EQ(Format(123.456L, 0, 2), "123.46");
        EXPECT_EQ(X87ControlWord() & X87PrecisionAndRounding, X87DefaultControl & X87PrecisionAndRounding);
    }
    X87Reset();
}

// Text read back as a number and written again: the round trip of a site
// coordinate through the entry field and the summary.
TEST(RealToText, CoordinateTexts)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"116.4", "116.40"}, {"-33.87", "-33.87"}, {"105.5", "105.50"},  {"1e2", "100.00"},
                 {" 12 ", "12.00"},   {"-0", "0"},          {"0.0004", "4.00e-4"}};
    for (const auto &c : cases) {
        EXPECT_EQ(Format(Parse(c.in).value, 0, 2), c.out) << c.in;
    }
}

// The fast paths must give exactly what the step-by-step x87 arithmetic
// gives. Random texts of the accepted shapes, and texts built to land on
// the rounding ties of the integer and fraction steps.
TEST(Shortcuts, TextToRealMatchesTheStepByStepArithmetic)
{
    std::mt19937_64 random(20261220);
    auto digits = [&](int count) {
        std::string s;
        for (int k = 0; k < count; ++k)
            s += static_cast<char>('0' + random() % 10);
        return s;
    };
    std::vector<std::string> texts = {
        "18446744073709551615",
        "18446744073709551617",
        "18446744073709551619",
        "36893488147419103233",
        "36893488147419103235",
        "123456789012345678901234567890",
        "999999999999999999999999999999",
        "0.000000000000000000000000000001",
        "1e-",
        "1e-0",
        "-0e-0",
        "1e27",
        "1e-27",
        "1e28",
        "9.5e-27",
        "1e2.",
        "1e2.5",
        "5e00001",
        "0.999999999999999999999999999999",
        "1.000000000000000000000000000001",
        " 12 ",
        "- 5",
        "1e -5",
        "1e5 .5",
        "1e5. 5",
        "1e5.x 5",
        "1e5x 5 ",
        "1x 5",
        "1.5 e 2 ",
        "  ",
    };
    for (int n = 0; n < 200000; ++n) {
        std::string t;
        switch (random() % 3) {
        case 0:
            t += '-';
            break;
        case 1:
            t += '+';
            break;
        }
        t += digits(static_cast<int>(random() % 34));
        if (random() % 4 != 0)
            t += '.' + digits(static_cast<int>(random() % 34));
        if (random() % 3 == 0) {
            t += 'e';
            if (random() % 2)
                t += "-+"[random() % 2];
            t += digits(static_cast<int>(random() % 4));
            if (random() % 8 == 0)
                t += '.' + digits(static_cast<int>(random() % 3));
        }
        if (random() % 16 == 0)
            t.insert(random() % (t.size() + 1), 1, "x. e-"[random() % 5]);
        // Spaces anywhere, which the fast path meets in the middle of its
        // reading and must remove exactly as the plain compaction does.
        for (int spaces = random() % 8 == 0 ? static_cast<int>(random() % 4) : 0; spaces > 0; --spaces)
            t.insert(random() % (t.size() + 1), 1, ' ');
        texts.push_back(t);
    }
    for (const std::string &text : texts) {
        std::vector<char> fast(text.begin(), text.end()), slow(text.begin(), text.end());
        fast.push_back('\0');
        slow.push_back('\0');
        long double fastValue = 1, slowValue = 2;
        const int fastFlag = ParseReal(fast.data(), fastValue, true);
        const int slowFlag = ParseReal(slow.data(), slowValue, false);
        ASSERT_EQ(fastFlag, slowFlag) << text;
        ASSERT_EQ(Bits(fastValue), Bits(slowValue)) << text;
        ASSERT_STREQ(fast.data(), slow.data()) << text;
        ASSERT_EQ(X87Status() & X87ExceptionFlags, 0) << text;
    }
}

// Values near decade boundaries and near rounding ties, where the
// comparison shortcut must step aside, and random values in and out of its
// range.
TEST(Shortcuts, RealToTextMatchesTheStepByStepArithmetic)
{
    std::mt19937_64 random(4932);
    std::vector<long double> values;
    long double power = 1e-30L;
    for (int k = -30; k <= 30; ++k, power *= 10) {
        long double up = power, down = power;
        for (int u = 0; u < 40; ++u) {
            values.push_back(up);
            values.push_back(down);
            up = std::nextafter(up, 1e4000L);
            down = std::nextafter(down, 0.0L);
        }
    }
    for (int n = 0; n < 20000; ++n) {
        // Half-way points of two, three and four decimals, and a few units
        // of the last place around them.
        const long double scale = std::pow(10.0L, static_cast<int>(random() % 3) + 2);
        long double tie = (static_cast<long double>(random() % 100000000) + 0.5L) / scale;
        for (int u = 0; u < 4; ++u) {
            values.push_back(tie);
            tie = std::nextafter(tie, 1e4000L);
        }
    }
    for (int n = 0; n < 100000; ++n) {
        const std::uint64_t significand = random() | 0x8000000000000000ull;
        const auto exponent = static_cast<std::uint16_t>(ExtendedExponentBias - 100 + random() % 200);
        values.push_back(FromBits(exponent | (random() % 2 ? 0x8000 : 0), significand));
    }
    const struct {
        unsigned digits;
        int decimals;
    } modes[] = {{0, 2}, {0, -1}, {8, -1}, {8, 2}, {0, 0}, {0, 4}, {12, 3}, {30, 10}};
    for (long double value : values) {
        for (const auto &mode : modes) {
            char fast[64], slow[64];
            FormatReal(value, fast, mode.digits, mode.decimals, true);
            FormatReal(value, slow, mode.digits, mode.decimals, false);
            ASSERT_STREQ(fast, slow) << Bits(value) << " digits " << mode.digits << " decimals " << mode.decimals;
        }
    }
}
