#include "datafile/text_encoding.h"

#include "core/gbk_bytes.h"
#include "core/word_bytes.h"

#include <cstring>
#include <iconv.h>

namespace datafile {
namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";     // U+FFFD
constexpr std::string_view kReplacementGb = "\x84\x31\xA4\x37";   // U+FFFD in GB18030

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

// One converter per direction and character set, opened on first use. The
// program is single-threaded; the converters hold no state between calls
// for these stateless encodings.
struct Converter {
    iconv_t cd;
    Converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
    // Converts the whole input or appends nothing and returns false.
    bool Convert(std::string_view in, std::string &out) const
    {
        if (cd == reinterpret_cast<iconv_t>(-1))
            return false;
        char buffer[16];
        char *src = const_cast<char *>(in.data());
        std::size_t src_left = in.size();
        char *dst = buffer;
        std::size_t dst_left = sizeof buffer;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0)
            return false;
        out.append(buffer, dst - buffer);
        return true;
    }
};

enum Direction { kUtf8ToGbk, kUtf8ToGb18030, kGbkToUtf8, kGb18030ToUtf8 };

const Converter &Conversion(Direction direction)
{
    static const Converter all[] = {
        {"GBK", "UTF-8"}, {"GB18030", "UTF-8"}, {"UTF-8", "GBK"}, {"UTF-8", "GB18030"}};
    return all[direction];
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            if (end - p < 8) {
                ++p;
                continue;
            }
            const std::uint64_t high = BytesAbove127(LoadWord(p));
            if (!high) {
                p += 8;
                continue;
            }
            p += FirstMarkedByte(high);
        }
        const std::size_t n = Utf8CharLength(p, end);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

std::size_t Utf8MarkLength(std::string_view bytes)
{
    return bytes.substr(0, kMark.size()) == kMark ? kMark.size() : 0;
}

bool LooksLikeUtf8(std::string_view bytes)
{
    if (Utf8MarkLength(bytes) != 0)
        return true;
    const std::size_t first = SkipAscii(bytes, 0);
    return first != bytes.size() && IsValidUtf8(bytes.substr(first));
}

std::string Utf8ToGbk(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t ascii_end = SkipAscii(text, i);
        out.append(text, i, ascii_end - i);
        i = ascii_end;
        if (i == text.size())
            break;
        const std::size_t n = Utf8CharLength(text, i);
        if (n == 0) {
            out += kReplacementGb;
            ++i;
            continue;
        }
        const std::string_view ch = text.substr(i, n);
        if (!Conversion(kUtf8ToGbk).Convert(ch, out) && !Conversion(kUtf8ToGb18030).Convert(ch, out))
            out += kReplacementGb;
        i += n;
    }
    return out;
}

std::string GbkToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t ascii_end = SkipAscii(text, i);
        out.append(text, i, ascii_end - i);
        i = ascii_end;
        if (i == text.size())
            break;
        const unsigned char b = Byte(text, i);
        std::size_t n = 0;
        if (b == 0x80) {
            if (Conversion(kGbkToUtf8).Convert(text.substr(i, 1), out))
                n = 1;
        } else if (b <= 0xFE && i + 1 < text.size()) {
            const auto digit = [&](std::size_t k) { return Byte(text, k) >= 0x30 && Byte(text, k) <= 0x39; };
            const auto lead = [&](std::size_t k) { return IsGbkLeadByte(Byte(text, k)); };
            if (digit(i + 1)) {
                if (i + 3 < text.size() && lead(i + 2) && digit(i + 3) &&
                    Conversion(kGb18030ToUtf8).Convert(text.substr(i, 4), out))
                    n = 4;
            } else if (Conversion(kGbkToUtf8).Convert(text.substr(i, 2), out) ||
                       Conversion(kGb18030ToUtf8).Convert(text.substr(i, 2), out)) {
                n = 2;
            }
        }
        if (n == 0) {
            out += kReplacementUtf8;
            n = 1;
        }
        i += n;
    }
    return out;
}

} // namespace datafile
