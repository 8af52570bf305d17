// GBK text to UTF-8 for the terminal: a text converts as its characters do
// one by one, however they are mixed (runs of two-byte characters go to the
// converter together, and a run it refuses goes one by one).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "datafile/text_encoding.h"

namespace {

// Characters that convert on their own, whatever stands next to them.
const std::vector<std::string> Pieces = {
    "a",
    "7",
    " ",
    "\x7F",
    "\xB1\xB1",         // 北
    "\xBE\xA9",         // 京
    "\x81\x40",         // 丂, the first code of the extension
    "\xA1\xA1",         // the ideographic space
    "\xAA\xA1",         // user-defined area, unknown to the GBK table
    "\xA2\xA0",         // no character
    "\x80",             // the euro sign of code page 936
    "\xFF",             // never a lead byte
    "\xB1\x7F",         // a lead byte before DEL
    "\x81\x30\x81\x30", // a four-byte GB18030 code
};

TEST(GbkToUtf8, MixedTextConvertsAsItsCharactersDoOneByOne)
{
    std::mt19937 random(26);
    for (int round = 0; round < 400; ++round) {
        std::string text, expected;
        const int length = 1 + int(random() % 24);
        for (int k = 0; k < length; ++k) {
            const std::string &piece = Pieces[random() % Pieces.size()];
            text += piece;
            expected += datafile::GbkToUtf8(piece);
        }
        // A lone lead byte at the very end.
        if (round % 5 == 0) {
            text += "\xB1";
            expected += datafile::GbkToUtf8("\xB1");
        }
        ASSERT_EQ(datafile::GbkToUtf8(text), expected) << "round " << round;
    }
}

// The pieces above are checked against one another; these, against the
// bytes of UTF-8 (this file's literals are compiled to GBK).
TEST(GbkToUtf8, KnownTexts)
{
    EXPECT_EQ(datafile::GbkToUtf8("\xB1\xB1\xBE\xA9 116.4"), "\xE5\x8C\x97\xE4\xBA\xAC 116.4");
    EXPECT_EQ(datafile::GbkToUtf8("\xC4\xCF\xC6\xAB\xCE\xF7"), "\xE5\x8D\x97\xE5\x81\x8F\xE8\xA5\xBF");
    EXPECT_EQ(datafile::GbkToUtf8("\xB1\xB1\xBE"), "\xE5\x8C\x97\xEF\xBF\xBD");
}

} // namespace
