// GBK <-> Unicode at the screen, cutting texts at whole characters, and file
// names as texts for messages.
#include "platform/gbk.h"

#include "core/gbk_bytes.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <iconv.h>

namespace {

// The C library's GBK tables come as a small module; Qt's converter costs
// more than a megabyte of memory on first use. The C library knows fewer
// codes (none of the user-defined areas, for one): whatever it refuses goes
// to Qt's converter, one character at a time, so that the texts are Qt's
// own either way.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

iconv_t FromGbk()
{
    static const iconv_t converter = iconv_open("UTF-16LE", "GBK");
    return converter;
}

iconv_t ToGbk()
{
    static const iconv_t converter = iconv_open("GBK", "UTF-16LE");
    return converter;
}

QStringDecoder &Decoder()
{
    static QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
    return decoder;
}

QStringEncoder &Encoder()
{
    static QStringEncoder encoder("GBK", QStringEncoder::Flag::Stateless);
    return encoder;
}

// Appends the Unicode of n bytes of whole two-byte characters.
void AppendPairs(QString &out, const char *bytes, std::size_t n)
{
    const iconv_t converter = FromGbk();
    while (n > 0) {
        if (converter != NoConverter) {
            // A two-byte character is one UTF-16 unit.
            const qsizetype at = out.size();
            out.resize(at + qsizetype(n / 2));
            char *in = const_cast<char *>(bytes);
            std::size_t inLeft = n;
            char *to = reinterpret_cast<char *>(out.data() + at);
            std::size_t toLeft = n;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            iconv(converter, &in, &inLeft, &to, &toLeft);
            out.resize(at + qsizetype((n - toLeft) / 2));
            bytes += n - inLeft;
            n = inLeft;
            if (n < 2)
                break;
        }
        const std::size_t take = converter != NoConverter ? 2 : n;
        Decoder().resetState();
        out.append(QString(Decoder().decode(QByteArrayView(bytes, qsizetype(take)))));
        bytes += take;
        n -= take;
    }
}

} // namespace

QString GbkToUnicode(std::string_view bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    QString out;
    out.reserve(qsizetype(n));
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            // ASCII reads as Latin-1 does; a run of it is appended at once.
            std::size_t j = i + 1;
            while (j < n && b[j] < 0x80)
                ++j;
            out.append(QLatin1StringView(bytes.data() + i, qsizetype(j - i)));
            i = j;
        } else if (c == 0x80) {
            out.append(QChar(0x20AC));
            ++i;
        } else if (IsGbkPair(bytes, i)) {
            // A run of whole two-byte characters goes to the decoder at once.
            std::size_t j = i;
            while (IsGbkPair(bytes, j))
                j += 2;
            AppendPairs(out, bytes.data() + i, j - i);
            i = j;
        } else {
            out.append(QChar(QChar::ReplacementCharacter));
            ++i;
        }
    }
    return out;
}

std::string UnicodeToGbk(const QString &text)
{
    bool ascii = true;
    for (QChar ch : text)
        if (ch.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toStdString();
    const iconv_t converter = ToGbk();
    if (converter == NoConverter) {
        Encoder().resetState();
        const QByteArray bytes = Encoder().encode(text);
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    }
    // No UTF-16 unit becomes more than two bytes.
    std::string out(std::size_t(text.size()) * 2, '\0');
    std::size_t written = 0;
    const QChar *units = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
        char *in = reinterpret_cast<char *>(const_cast<QChar *>(units));
        std::size_t inLeft = std::size_t(left) * 2;
        char *to = out.data() + written;
        std::size_t toLeft = out.size() - written;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        iconv(converter, &in, &inLeft, &to, &toLeft);
        written = out.size() - toLeft;
        units += left - qsizetype(inLeft / 2);
        left = qsizetype(inLeft / 2);
        if (left == 0)
            break;
        // A character the C library cannot write, or a lone surrogate.
        const qsizetype take = left > 1 && units[0].isHighSurrogate() && units[1].isLowSurrogate() ? 2 : 1;
        Encoder().resetState();
        QByteArray bytes;
        if (take == 1 && units[0].isHighSurrogate() && left > 1) {
            // Alone, Qt's converter waits for the rest of it; with text after
            // it, it writes its mark. Shown a letter after it, it does so.
            bytes = Encoder().encode(QString(units[0]) + u'a');
            bytes.chop(1);
        } else {
            bytes = Encoder().encode(QStringView(units, take));
        }
        out.replace(written, std::size_t(bytes.size()), bytes.constData(), std::size_t(bytes.size()));
        written += std::size_t(bytes.size());
        units += take;
        left -= take;
    }
    out.resize(written);
    return out;
}

std::size_t GbkCutPoint(std::string_view text, std::size_t maxBytes) { return GbkCutLength(text, maxBytes); }

int CopyTextOut(std::string_view text, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const std::size_t n = GbkCutPoint(text, std::size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

void FileNameToText(const char *fileName, char *buffer, int size)
{
    CopyTextOut(UnicodeToGbk(QFile::decodeName(QByteArray(fileName ? fileName : ""))), buffer, size);
}
