#include <gtest/gtest.h>

#include <string>

#include "client/wordfilter/WordFilterModule.h"

namespace {

using client::WordFilterModule;

struct Case {
    const char* list;
    const char* text;
    int deep;
    const char* replace;
    bool found;
    const char* result;
};

TEST(WordFilter, MasksSpreadLettersWithoutBacktracking) {
    const Case cases[] = {
        {"abc", "xa-b-cy", 1, "*", true, "x*****y"},
        {"abc", "ABC", 1, "*", true, "***"},
        {"abc", "a--bc", 1, "*", false, "a--bc"},
        {"abc", "a--bc", 2, "*", true, "*****"},
        // Only the first occurrence of a letter is tried.
        {"ab", "a-xxa-b", 1, "*", false, "a-xxa-b"},
        // The replacement text is taken out of an entry: a*b is the word ab.
        {"a*b", "xaby", 1, "*", true, "x**y"},
        // Every occurrence, and every entry in order.
        {"ab\r\ncd", "ab cd ab", 1, "*", true, "** ** **"},
        // Empty entries are skipped; an entry of only the replacement too.
        {"\r\n*\r\nab", "ab", 1, "*", true, "**"},
        {"ab", "", 1, "*", false, ""},
        // Letters are code points, compared without case also outside ASCII.
        {"đụ", "ĐỤ và đ-ụ", 1, "*", true, "** và ***"},
        {"傻逼", "你傻逼吧", 1, "#", true, "你##吧"},
        // A longer replacement that holds the word's own letters is never matched again.
        {"a", "aa", 1, "ab", true, "abab"},
        {"a\r\nb", "ab", 1, "ab", true, "abab"},
        // Bytes that are not UTF-8 travel unchanged.
        {"ab",
         "\xff"
         "ab\xc3",
         1, "*", true, "\xff**\xc3"},
    };
    for (const Case& c : cases) {
        WordFilterModule f;
        f.SetList(c.list);
        std::string out;
        EXPECT_EQ(f.Filter(c.text, out, c.deep, false, false, c.replace), c.found)
            << c.list << " / " << c.text;
        EXPECT_EQ(out, c.result) << c.list << " / " << c.text;
    }
}

TEST(WordFilter, CheckOnlyTrimAndNoList) {
    WordFilterModule f;
    std::string out;
    // No list yet: nothing found, the text (trimmed when asked) comes back.
    EXPECT_FALSE(f.Filter("  abc ", out, 1, false, true));
    EXPECT_EQ(out, "abc");

    f.SetList("abc");
    EXPECT_TRUE(f.Filter(" xabcx\t", out, 1, true, true));
    EXPECT_EQ(out, "xabcx");
    EXPECT_TRUE(f.Filter(" xabcx\t", out, 1, false, false));
    EXPECT_EQ(out, " x***x\t");
}

TEST(WordFilter, ListSplitsAtCrLfOnly) {
    WordFilterModule f;
    f.SetList("a\r\n\r\nb\nc");
    ASSERT_TRUE(f.filterWords());
    EXPECT_EQ(*f.filterWords(), (std::vector<std::string>{"a", "", "b\nc"}));
}

}  // namespace
