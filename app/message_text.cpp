// Echoing the user's texts and the file's texts without control bytes.
#include "app/message_text.h"

#include "datafile/text_encoding.h"

#include <cstdio>

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void AppendEscape(std::string &out, unsigned char c)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    out += escape;
}

// The length of the UTF-8 character at the start of text, 0 when its first
// byte starts none (a stray byte, an overlong form, a surrogate, beyond
// U+10FFFF, or cut short) or when it is a control character of the C1 range.
std::size_t Utf8CharLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    if (lead == 0xC2 && byte(1) <= 0x9F)
        return 0; // U+0080 to U+009F
    return length;
}

} // namespace

std::string EchoArgument(std::string_view bytes)
{
    std::string out, run; // run: valid UTF-8 waiting for its conversion
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = c < 0x80 ? (IsControl(c) ? 0 : 1) : Utf8CharLength(bytes.substr(i));
        if (length > 0) {
            run.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        out += datafile::Utf8ToGbk(run);
        run.clear();
        AppendEscape(out, c);
        ++i;
    }
    return out + datafile::Utf8ToGbk(run);
}

std::string EscapeControls(std::string_view gbk)
{
    std::string out;
    out.reserve(gbk.size());
    for (const char c : gbk) {
        if (IsControl(static_cast<unsigned char>(c)))
            AppendEscape(out, static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

std::string ReplaceControls(std::string_view gbk)
{
    std::string out(gbk);
    for (char &c : out)
        if (IsControl(static_cast<unsigned char>(c)))
            c = '?';
    return out;
}
