// Telling UTF-8 data files from GBK ones, and converting texts between the
// two. Inside the program every text is GBK; a file that an editor saved as
// UTF-8 is read and written in its own encoding, text by text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace datafile {

// Length of the UTF-8 byte-order mark at the start of the bytes (0 or 3).
std::size_t Utf8MarkLength(std::string_view bytes);

// A file is UTF-8 only on strong evidence: it starts with the byte-order
// mark, or it holds bytes above 127 and all of them form valid UTF-8
// characters of three or four bytes from the ranges of Chinese text (CJK
// ideographs and punctuation, full-width forms and the like), and, where
// the bytes also read as GB2312, the UTF-8 reading gives the larger share of
// common characters. Everything else is GBK, the file's own encoding.
bool LooksLikeUtf8(std::string_view bytes);

// UTF-8 to the program's GBK. Characters that GBK lacks become their
// four-byte GB18030 form, which turns back into the same character on the
// way out, so nothing is lost. A byte that is not valid UTF-8 becomes the
// replacement character U+FFFD.
std::string Utf8ToGbk(std::string_view text);

// GBK (and GB18030) to UTF-8. A byte that starts no valid character becomes
// U+FFFD, so the file stays valid UTF-8.
std::string GbkToUtf8(std::string_view text);

} // namespace datafile
