// GBK <-> Unicode at the screen. Bytes that are not valid GBK show as U+FFFD,
// one mark per offending byte; controls keep the bytes they were given, so
// reading back an unchanged text returns exactly those bytes.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

QString GbkToUnicode(std::string_view bytes);
// Characters that GBK cannot hold become '?'.
std::string UnicodeToGbk(const QString &text);
// The longest prefix of text of at most maxBytes bytes that does not end in
// the middle of a two-byte character.
std::size_t GbkCutPoint(std::string_view text, std::size_t maxBytes);
// Copies text into buffer as GetWindowText does: at most size - 1 bytes,
// never half a character, always a terminating zero. Returns bytes copied.
int CopyTextOut(std::string_view text, char *buffer, int size);
