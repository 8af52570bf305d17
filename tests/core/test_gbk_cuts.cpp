// Cutting GBK text into fixed fields: whole characters only, four-byte
// forms included.
#include <gtest/gtest.h>

#include <string>

#include "app/results.h"

TEST(GbkCuts, AFixedFieldTakesWholeCharactersOnly)
{
    const struct {
        const char *what, *text;
        int width;
        std::string field;
    } cases[] = {
        {"fits", "北京", 4, "北京"},
        {"a pair at the edge is left out", "北京", 3, "北 "},
        {"after ASCII", "ab北", 3, "ab "},
        {"a lead byte that ends the text", "a\x81", 2, "a\x81"},
        {"a four-byte form is not split", "\x81\x30\x81\x30x", 3, "   "},
        {"a four-byte form that fits", "\x81\x30\x81\x30x", 5, "\x81\x30\x81\x30x"},
    };
    for (const auto &c : cases) {
        std::string field(std::size_t(c.width), '?');
        char *position = field.data();
        PutFixedField(position, c.text, c.width);
        EXPECT_EQ(field, c.field) << c.what;
        EXPECT_EQ(position, field.data() + c.width) << c.what;
    }
}
