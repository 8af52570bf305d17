// Telling UTF-8 data files from GBK ones, and converting single texts
// between the two through iconv.
#include "datafile/text_encoding.h"

#include "core/gbk_bytes.h"
#include "core/word_bytes.h"

#include <cstring>
#include <iconv.h>

namespace datafile {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view ReplacementUtf8 = "\xEF\xBF\xBD";   // U+FFFD
constexpr std::string_view ReplacementGb = "\x84\x31\xA4\x37"; // U+FFFD in GB18030

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Length of the well-formed UTF-8 character at p (a byte above 127), or 0.
inline std::size_t Utf8CharLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = p[0];
    const std::ptrdiff_t left = end - p;
    const auto cont = [p](int k) { return (p[k] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !cont(1) || !cont(2) || (b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F))
            return 0; // cut short, overlong form or surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3) || (b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F))
            return 0; // cut short, overlong form or beyond U+10FFFF
        return 4;
    }
    return 0;
}

std::size_t Utf8CharLength(std::string_view s, std::size_t i)
{
    const auto *base = reinterpret_cast<const unsigned char *>(s.data());
    return Utf8CharLength(base + i, base + s.size());
}

// Index of the first byte above 127 at or after i, or s.size().
std::size_t SkipAscii(std::string_view s, std::size_t i)
{
    for (; i + 8 <= s.size(); i += 8)
        if (const std::uint64_t high = BytesAbove127(LoadWord(s.data() + i)))
            return i + FirstMarkedByte(high);
    while (i < s.size() && Byte(s, i) < 0x80)
        ++i;
    return i;
}

// The code point of a well-formed character of n bytes (3 or 4).
char32_t DecodeUtf8(const unsigned char *p, std::size_t n)
{
    if (n == 3)
        return static_cast<char32_t>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    return static_cast<char32_t>((p[0] & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F));
}

// Characters of Chinese text beyond ASCII: punctuation and symbols as GBK
// has them, CJK punctuation, kana and bopomofo, the ideographs with their
// assigned extensions, full-width forms, and the emoji a name may carry.
bool IsChineseTextCodePoint(char32_t c)
{
    return (c >= 0x2000 && c <= 0x27BF)       // general punctuation, letter-like symbols, arrows, boxes
           || (c >= 0x2E80 && c <= 0x9FFF)    // radicals, CJK punctuation, kana, bopomofo, ideographs
           || (c >= 0xF900 && c <= 0xFAFF)    // compatibility ideographs
           || (c >= 0xFE10 && c <= 0xFE1F)    // vertical forms
           || (c >= 0xFE30 && c <= 0xFE4F)    // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)    // full-width and half-width forms
           || (c >= 0x1F300 && c <= 0x1FAFF)  // emoji
           || (c >= 0x20000 && c <= 0x2EBEF)  // ideograph extensions B to F
           || (c >= 0x2F800 && c <= 0x2FA1F)  // compatibility ideographs supplement
           || (c >= 0x30000 && c <= 0x323AF); // ideograph extensions G and H
}

// Whether every byte above 127 belongs to a two-byte character of GB2312,
// the common core of GBK (both bytes from A1 to FE, the first at most F7).
bool IsGb2312Text(std::string_view bytes)
{
    const auto in = [](unsigned char b, unsigned char high) { return b >= 0xA1 && b <= high; };
    for (std::size_t i = SkipAscii(bytes, 0); i < bytes.size(); i = SkipAscii(bytes, i + 2))
        if (i + 1 >= bytes.size() || !in(Byte(bytes, i), 0xF7) || !in(Byte(bytes, i + 1), 0xFE))
            return false;
    return true;
}

// One converter per direction and character set, opened on first use in
// each thread: a converter may not be used by two threads at once, and the
// terminal answers many sites side by side. They hold no state between
// calls for these stateless encodings.
struct Converter {
    iconv_t cd;
    Converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
    // Converts a run of two-byte characters, each at most three bytes of
    // UTF-8, as a whole; or appends nothing and returns false.
    bool ConvertRun(std::string_view in, std::string &out) const
    {
        if (cd == reinterpret_cast<iconv_t>(-1))
            return false;
        const std::size_t before = out.size();
        out.resize(before + in.size() / 2 * 3);
        char *src = const_cast<char *>(in.data());
        std::size_t srcLeft = in.size();
        char *dst = out.data() + before;
        std::size_t dstLeft = out.size() - before;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) {
            out.resize(before);
            return false;
        }
        out.resize(std::size_t(dst - out.data()));
        return true;
    }

    // Converts the whole input or appends nothing and returns false.
    bool Convert(std::string_view in, std::string &out) const
    {
        if (cd == reinterpret_cast<iconv_t>(-1))
            return false;
        char buffer[16];
        char *src = const_cast<char *>(in.data());
        std::size_t srcLeft = in.size();
        char *dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
            return false;
        out.append(buffer, dst - buffer);
        return true;
    }
};

enum class Direction { Utf8ToGbk, Utf8ToGb18030, GbkToUtf8, Gb18030ToUtf8 };

const Converter &Conversion(Direction direction)
{
    thread_local const Converter all[] = {
        {"GBK", "UTF-8"}, {"GB18030", "UTF-8"}, {"UTF-8", "GBK"}, {"UTF-8", "GB18030"}};
    return all[static_cast<int>(direction)];
}

// Whether a GBK character with this first byte is one of the common ones:
// the 3,755 characters of the first level of GB2312, or common punctuation
// and full-width forms.
bool IsCommonGbkLead(unsigned char lead) { return lead == 0xA1 || lead == 0xA3 || (lead >= 0xB0 && lead <= 0xD7); }

// For bytes that read as Chinese text both in UTF-8 and in GB2312: whether
// the UTF-8 reading has the larger share of common characters. GBK text read
// as UTF-8 gives characters from all over the CJK range, of which few are
// common; UTF-8 read as GBK starts most characters with a byte from E4 to E9,
// the rows of the rarer characters.
bool CommonerAsUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    std::size_t utf8Chars = 0, utf8Common = 0, gbkChars = 0, gbkCommon = 0;
    std::string gbk;
    for (std::size_t i = SkipAscii(bytes, 0); i < bytes.size(); i = SkipAscii(bytes, i)) {
        const std::size_t n = Utf8CharLength(p + i, end);
        gbk.clear();
        ++utf8Chars;
        if (Conversion(Direction::Utf8ToGbk).Convert(bytes.substr(i, n), gbk) && gbk.size() == 2 &&
            IsCommonGbkLead(static_cast<unsigned char>(gbk[0])))
            ++utf8Common;
        i += n;
    }
    for (std::size_t i = SkipAscii(bytes, 0); i < bytes.size(); i = SkipAscii(bytes, i + 2)) {
        ++gbkChars;
        gbkCommon += IsCommonGbkLead(Byte(bytes, i));
    }
    return utf8Common * gbkChars > gbkCommon * utf8Chars;
}

} // namespace

std::size_t Utf8MarkLength(std::string_view bytes)
{
    return bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
}

bool LooksLikeUtf8(std::string_view bytes)
{
    if (Utf8MarkLength(bytes) != 0)
        return true;
    // GBK text is often valid UTF-8 by chance: two-byte GBK characters
    // whose bytes fall into the right ranges read as two-byte UTF-8 (泰山 is
    // CC A9 C9 BD, that is U+0329 U+027D), and two or three of them may
    // read as one or two CJK characters of UTF-8 (鸠江 is F0 AF BD AD). So
    // every character must be one of three or four bytes from the ranges of
    // Chinese text. Bytes that are also plain GB2312 text (UTF-8 Chinese of
    // more than a few characters never is, since half of its continuation
    // bytes lie below A1) are UTF-8 only when that reading gives the more
    // common characters.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    bool any = false;
    for (std::size_t i = SkipAscii(bytes, 0); i < bytes.size(); i = SkipAscii(bytes, i)) {
        const std::size_t n = Utf8CharLength(p + i, end);
        if (n < 3 || !IsChineseTextCodePoint(DecodeUtf8(p + i, n)))
            return false;
        any = true;
        i += n;
    }
    return any && (!IsGb2312Text(bytes) || CommonerAsUtf8(bytes));
}

std::string Utf8ToGbk(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t asciiEnd = SkipAscii(text, i);
        out.append(text, i, asciiEnd - i);
        i = asciiEnd;
        if (i == text.size())
            break;
        const std::size_t n = Utf8CharLength(text, i);
        if (n == 0) {
            out += ReplacementGb;
            ++i;
            continue;
        }
        const std::string_view ch = text.substr(i, n);
        if (!Conversion(Direction::Utf8ToGbk).Convert(ch, out) &&
            !Conversion(Direction::Utf8ToGb18030).Convert(ch, out))
            out += ReplacementGb;
        i += n;
    }
    return out;
}

// The end of the run of two-byte GBK characters (a lead byte, then a trail
// byte of 40 to FE but 7F) that starts at i.
std::size_t GbkPairRunEnd(std::string_view text, std::size_t i)
{
    while (i + 1 < text.size() && IsGbkLeadByte(Byte(text, i)) && Byte(text, i + 1) >= 0x40 &&
           Byte(text, i + 1) <= 0xFE && Byte(text, i + 1) != 0x7F)
        i += 2;
    return i;
}

std::string GbkToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::size_t i = 0;
    // Where a run of two-byte characters that failed as a whole ends: up
    // to there, each character is converted on its own.
    std::size_t oneByOneUntil = 0;
    while (i < text.size()) {
        const std::size_t asciiEnd = SkipAscii(text, i);
        out.append(text, i, asciiEnd - i);
        i = asciiEnd;
        if (i == text.size())
            break;
        // A run of two-byte characters goes to the converter at once, which
        // gives what converting them one by one gives: the encoding keeps no
        // state from one character to the next. A run with any character the
        // converter refuses goes one by one, as below.
        if (i >= oneByOneUntil) {
            const std::size_t runEnd = GbkPairRunEnd(text, i);
            if (runEnd > i + 2) {
                if (Conversion(Direction::GbkToUtf8).ConvertRun(text.substr(i, runEnd - i), out)) {
                    i = runEnd;
                    continue;
                }
                oneByOneUntil = runEnd;
            }
        }
        const unsigned char b = Byte(text, i);
        std::size_t n = 0;
        if (b == 0x80) {
            if (Conversion(Direction::GbkToUtf8).Convert(text.substr(i, 1), out))
                n = 1;
        } else if (b <= 0xFE && i + 1 < text.size()) {
            const auto digit = [&](std::size_t k) { return Byte(text, k) >= 0x30 && Byte(text, k) <= 0x39; };
            const auto lead = [&](std::size_t k) { return IsGbkLeadByte(Byte(text, k)); };
            if (digit(i + 1)) {
                if (i + 3 < text.size() && lead(i + 2) && digit(i + 3) &&
                    Conversion(Direction::Gb18030ToUtf8).Convert(text.substr(i, 4), out))
                    n = 4;
            } else if (Conversion(Direction::GbkToUtf8).Convert(text.substr(i, 2), out) ||
                       Conversion(Direction::Gb18030ToUtf8).Convert(text.substr(i, 2), out)) {
                n = 2;
            }
        }
        if (n == 0) {
            out += ReplacementUtf8;
            n = 1;
        }
        i += n;
    }
    return out;
}

} // namespace datafile
