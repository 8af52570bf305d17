// Texts from outside the program made safe to show in a terminal: what the
// user typed, echoed in a message, and what a data file holds, printed in
// a table. No control byte reaches the terminal raw, so no file or argument
// can move its cursor, ring its bell or rewrite what it shows.
#pragma once

#include <string>
#include <string_view>

// A text the user gave (an argument, a path, an environment variable) in
// the terminal's encoding, UTF-8, for a message built in GBK: its
// characters kept, each control byte and each byte that starts no UTF-8
// character shown as \xNN.
std::string EchoArgument(std::string_view bytes);

// A GBK text of the data file with each control byte shown as \xNN.
std::string EscapeControls(std::string_view gbk);

// A GBK text of the data file with each control byte replaced by '?', for
// a table of fixed column widths.
std::string ReplaceControls(std::string_view gbk);
