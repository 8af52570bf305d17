// The sizes of the program's text buffers in bytes, each with its terminating
// zero. Texts are cut to one byte less, never in the middle of a character
// where the window reads them. The data file's values are cut to the same
// sizes, so these numbers are part of what a stored file holds.
#pragma once

#include <cstddef>

// The site as the data file and the last calculation leave it (the texts of
// LocationTexts): 19 bytes of text, which is also
// the longest coordinate that two-decimal formatting produces.
inline constexpr std::size_t SiteTextSize = 20;
inline constexpr std::size_t SiteTextBytes = SiteTextSize - 1;

// The city field as a calculation stores it into the site's city text: read
// with one byte less room than the buffer has, so at most 18 bytes of name.
inline constexpr std::size_t CityFieldReadSize = SiteTextSize - 1;

// A satellite's longitude or name as stored and as shown in a table cell, and
// every field, cell or button text the editing, sorting and look-up steps
// read: 126 bytes of text.
inline constexpr std::size_t CellTextSize = 127;

// A City value of the data file: 29 bytes of text.
inline constexpr std::size_t CityValueSize = 30;

// A coordinate field as validated, and a string-table entry (a tooltip):
// 254 bytes of text.
inline constexpr std::size_t LongTextSize = 255;

// The shared scratch text WorkText. The clipboard export reads the summary
// and each cell into it with one byte less room: 510 bytes of text.
inline constexpr std::size_t WorkTextSize = 512;
inline constexpr std::size_t ExportReadSize = WorkTextSize - 1;
