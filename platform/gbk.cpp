// GBK <-> Unicode at the screen, cutting texts at whole characters, and file
// names as texts for messages.
#include "platform/gbk.h"

#include "core/gbk_bytes.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace {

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
            out.append(QChar(c));
            ++i;
        } else if (c == 0x80) {
            out.append(QChar(0x20AC));
            ++i;
        } else if (IsGbkPair(bytes, i)) {
            // A run of whole two-byte characters goes to the decoder at once.
            std::size_t j = i;
            while (IsGbkPair(bytes, j))
                j += 2;
            Decoder().resetState();
            out.append(QString(Decoder().decode(QByteArrayView(bytes.data() + i, qsizetype(j - i)))));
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
    Encoder().resetState();
    QByteArray bytes = Encoder().encode(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::size_t GbkCutPoint(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t i = 0;
    while (i < maxBytes) {
        const std::size_t unit = IsGbkPair(text, i) ? 2 : 1;
        if (i + unit > maxBytes)
            break;
        i += unit;
    }
    return i;
}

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
