#include <gtest/gtest.h>

#include "datafile/profile_store.h"

using datafile::ProfileFile;

namespace {

void Replace(ProfileFile &file, const char *section, std::vector<std::string> values)
{
    file.ReplaceSection(section, values.size(), [&](std::size_t i, std::string &out) { out += values[i]; });
}

} // namespace

// Entries written as one piece are found, changed and removed like any other.
TEST(ProfileStore, ReplacedEntriesCanBeReadAndWrittenAgain)
{
    ProfileFile file("[A]\n; head\nx=1\n\n[B]\nk=v");
    Replace(file, "a", {"one", "two"});
    EXPECT_EQ(file.ReadKey("A", "2", "-", 10), "two");
    EXPECT_EQ(file.ReadKey("A", "x", "-", 10), "-");
    file.WriteKey("A", "2", "TWO");
    file.WriteKey("A", "3", "three");
    file.WriteKey("b", "K", "w");
    file.WriteKey("C", "new", "c");
    EXPECT_EQ(file.Serialize(), "[A]\n; head\n1=one\n2=TWO\n3=three\n\n[B]\nk=w\n\n[C]\nnew=c\n");
    file.ClearSection("A");
    EXPECT_EQ(file.ReadKey("A", "1", "-", 10), "-");
    EXPECT_EQ(file.Serialize(), "[A]\n; head\n\n[B]\nk=w\n\n[C]\nnew=c\n");
}

TEST(ProfileStore, ValuesAreCutToTheBuffer)
{
    ProfileFile file("[S]\nk = abcdef \nempty=\n");
    EXPECT_EQ(file.ReadKey("S", "k", "-", 4), "abc");
    EXPECT_EQ(file.ReadKey("S", "k", "-", 1), "");
    EXPECT_EQ(file.ReadKey("S", "empty", "-", 4), "");
    EXPECT_EQ(file.ReadKey("S", "none", "-", 4), "-");
    EXPECT_EQ(file.ReadKey("T", "k", "-", 4), "-");
}
