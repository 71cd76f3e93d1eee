#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

// Monospaced metrics: at size 20 a Latin cluster is 10 px, a CJK character 20 px, a line 30 px.
class FixedMetrics : public IGlyphMetrics {
public:
    std::vector<std::string> measured;
    GlyphMetrics Measure(std::string_view cluster, char32_t base, int size) override {
        measured.emplace_back(cluster);
        // Sizes scale in proportion, which the best fit cases rely on: at size 40 the unit is 2,
        // so a Latin cluster is 20 px and a CJK one 40 px.
        float unit = float(size) / 20.0f;
        return {TextLayout::IsBreakAnywhere(base) ? 20.0f * unit : 10.0f * unit, 0};
    }
    float LineHeight(int size) override { return float(size) * 1.5f; }
};

// The text of each line, trailing blanks included.
std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const auto& line : r.lines) {
        std::string s;
        // A line stores no text of its own, just a start and a count into r.glyphs, so both must
        // stay in step with that list.
        for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) s += r.glyphs[i].cluster;
        out.push_back(s);
    }
    return out;
}

TextStyle Style(int size = 20) {
    TextStyle s;
    s.fontSize = size;
    return s;
}

}  // namespace

TEST(TextLayoutTest, WrapsAtBlanksBetweenCjkAndInsideOverlongWords) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        HorizontalWrapMode mode;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits", "buy plane", 100, HorizontalWrapMode::Wrap, {"buy plane"}},
        {"exact fit does not wrap", "abcde", 50, HorizontalWrapMode::Wrap, {"abcde"}},
        {"wraps at the blank", "buy plane now", 100, HorizontalWrapMode::Wrap, {"buy plane ", "now"}},
        {"blank run stays on the line", "ab    cd", 40, HorizontalWrapMode::Wrap, {"ab    ", "cd"}},
        {"word longer than the box breaks", "abcdefgh", 30, HorizontalWrapMode::Wrap, {"abc", "def", "gh"}},
        {"long word after a short one", "a bcdefg", 30, HorizontalWrapMode::Wrap, {"a ", "bcd", "efg"}},
        {"explicit breaks of every kind",
         "a\nb\r\nc\rd",
         100,
         HorizontalWrapMode::Wrap,
         {"a", "b", "c", "d"}},
        {"empty line kept", "a\n\nb", 100, HorizontalWrapMode::Wrap, {"a", "", "b"}},
        {"CJK breaks between characters", "飞机合并游戏", 60, HorizontalWrapMode::Wrap, {"飞机合", "并游戏"}},
        {"Latin then CJK", "ab飞机", 50, HorizontalWrapMode::Wrap, {"ab飞", "机"}},
        {"overflow ignores the width", "buy plane now", 30, HorizontalWrapMode::Overflow, {"buy plane now"}},
        {"no box width means no wrap", "buy plane now", 0, HorizontalWrapMode::Wrap, {"buy plane now"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FixedMetrics m;
        TextStyle style = Style();
        style.horizontalOverflow = k.mode;
        auto r = TextLayout::Layout(m, k.text, style, {k.width, 0});
        EXPECT_EQ(Lines(r), k.lines);
        if (k.mode == HorizontalWrapMode::Wrap && k.width > 0) {
            for (const auto& line : r.lines) EXPECT_LE(line.width, k.width);
        }
    }
}

TEST(TextLayoutTest, LineWidthIgnoresTrailingBlanksAndGlyphsAdvance) {
    FixedMetrics m;
    auto r = TextLayout::Layout(m, "ab cd ", Style(), {0, 0});
    ASSERT_EQ(r.lines.size(), 1u);
    // Five clusters up to the last letter make 50 px. The inner blank counts, but the trailing one
    // does not, though it still has its own glyph below.
    EXPECT_FLOAT_EQ(r.lines[0].width, 50.0f);
    ASSERT_EQ(r.glyphs.size(), 6u);
    for (size_t i = 0; i < r.glyphs.size(); ++i) EXPECT_FLOAT_EQ(r.glyphs[i].x, 10.0f * float(i));
}

TEST(TextLayoutTest, NineAnchorsPlaceTheTextInTheBox) {
    // Two lines "abcd" (40 px) and "ab" (20 px), 30 px apart, in a 100x100 box.
    struct Case {
        TextAnchor anchor;
        float firstX, secondX, top;
    };
    // Each line is aligned by its own width: centred, the first starts at (100 - 40) / 2 = 30 and
    // the second at (100 - 20) / 2 = 40. The block is 60 px high, so its top is at 0, 20 or 40.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0, 0},       {TextAnchor::UpperCenter, 30, 40, 0},
        {TextAnchor::UpperRight, 60, 80, 0},    {TextAnchor::MiddleLeft, 0, 0, 20},
        {TextAnchor::MiddleCenter, 30, 40, 20}, {TextAnchor::MiddleRight, 60, 80, 20},
        {TextAnchor::LowerLeft, 0, 0, 40},      {TextAnchor::LowerCenter, 30, 40, 40},
        {TextAnchor::LowerRight, 60, 80, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.anchor));
        FixedMetrics m;
        TextStyle style = Style();
        style.alignment = k.anchor;
        auto r = TextLayout::Layout(m, "abcd\nab", style, {100, 100});
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_FLOAT_EQ(r.glyphs[r.lines[0].firstGlyph].x, k.firstX);
        EXPECT_FLOAT_EQ(r.glyphs[r.lines[1].firstGlyph].x, k.secondX);
        EXPECT_FLOAT_EQ(r.lines[0].top, k.top);
        EXPECT_FLOAT_EQ(r.lines[1].top, k.top + 30);
        EXPECT_FLOAT_EQ(r.glyphs[r.lines[1].firstGlyph].y, k.top + 30);
        // The extent is the widest line by the total height, whatever the anchor.
        EXPECT_EQ(r.extent, Vector2(40, 60));
    }
}

TEST(TextLayoutTest, LineSpacingTruncationAndBestFit) {
    struct Case {
        const char* name;
        float lineSpacing;
        VerticalWrapMode vertical;
        bool bestFit;
        Vector2 box;
        size_t lines;
        float height;
        bool truncated;
        int size;
    };
    const std::string text = "aaaa bbbb cccc";  // 3 lines in a 40 px wide box at size 20
    const Case cases[] = {
        {"spacing 2 doubles the step",
         2.0f,
         VerticalWrapMode::Overflow,
         false,
         {40, 0},
         3,
         2 * 60 + 30,
         false,
         20},
        {"spacing 0.5", 0.5f, VerticalWrapMode::Overflow, false, {40, 0}, 3, 2 * 15 + 30, false, 20},
        {"truncate drops lines that do not fit whole",
         1.0f,
         VerticalWrapMode::Truncate,
         false,
         {40, 89},
         2,
         60,
         true,
         20},
        {"truncate keeps lines that fit exactly",
         1.0f,
         VerticalWrapMode::Truncate,
         false,
         {40, 90},
         3,
         90,
         false,
         20},
        {"overflow keeps all lines", 1.0f, VerticalWrapMode::Overflow, false, {40, 10}, 3, 90, false, 20},
        {"best fit grows to one line", 1.0f, VerticalWrapMode::Truncate, true, {280, 60}, 1, 60, false, 40},
        // At 15 three 22.5 px lines fill 67.5 px; at 16 they need 72.
        {"best fit picks the largest size that fits",
         1.0f,
         VerticalWrapMode::Truncate,
         true,
         {40, 70},
         3,
         67.5f,
         false,
         15},
        {"best fit falls back to the minimum",
         1.0f,
         VerticalWrapMode::Truncate,
         true,
         {40, 20},
         1,
         15,
         true,
         10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FixedMetrics m;
        TextStyle style = Style();
        style.lineSpacing = k.lineSpacing;
        style.verticalOverflow = k.vertical;
        style.bestFit = k.bestFit;
        style.minSize = 10;
        style.maxSize = 40;
        auto r = TextLayout::Layout(m, text, style, k.box);
        EXPECT_EQ(r.lines.size(), k.lines);
        EXPECT_FLOAT_EQ(r.extent.y, k.height);
        EXPECT_EQ(r.truncated, k.truncated);
        EXPECT_EQ(r.fontSize, k.size);
        size_t glyphs = 0;
        for (const auto& l : r.lines) glyphs += l.glyphCount;
        EXPECT_EQ(glyphs, r.glyphs.size());
    }
}

TEST(TextLayoutTest, BestFitShrinksBeforeItBreaksAWord) {
    struct Case {
        const char* text;
        float width;
        int size;
        std::vector<std::string> lines;
    } cases[] = {
        // Two lines at 20 would split the word; at 16 it is 96 px and fits whole.
        {"Statistiques", 100, 16, {"Statistiques"}},
        // Breaking at the blank keeps the largest size.
        {"Stats Hangar", 60, 20, {"Stats ", "Hangar"}},
        // CJK may break between any two characters.
        {"统计统计统计", 80, 20, {"统计统计", "统计"}},
        // Too wide even at the minimum: the word breaks there, as a last resort.
        {"Statistiques", 50, 10, {"Statistiqu", "es"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FixedMetrics m;
        TextStyle style = Style();
        style.bestFit = true;
        style.minSize = 10;
        style.maxSize = 20;
        auto r = TextLayout::Layout(m, c.text, style, {c.width, 70});
        EXPECT_EQ(r.fontSize, c.size);
        EXPECT_EQ(Lines(r), c.lines);
    }
}

TEST(TextLayoutTest, CombiningMarksJoinTheirBaseCharacter) {
    FixedMetrics m;
    // "e" + combining circumflex + combining acute (decomposed Vietnamese "ế"), then "t".
    std::string text = "e\xCC\x82\xCC\x81t";
    auto r = TextLayout::Layout(m, text, Style(), {0, 0});
    // Four code points become two glyphs, because both marks join the "e".
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_EQ(r.glyphs[0].cluster, "e\xCC\x82\xCC\x81");
    EXPECT_EQ(r.glyphs[0].base, U'e');
    // The marks add no advance, so "t" starts right after one 10 px cluster.
    EXPECT_FLOAT_EQ(r.glyphs[1].x, 10.0f);
    // A mark at the start of a line has no base and stands alone.
    auto lone = TextLayout::Layout(m, "\xCC\x81", Style(), {0, 0});
    EXPECT_EQ(lone.glyphs.size(), 1u);
}

TEST(TextLayoutTest, PreferredSizeIsTheUnwrappedExtent) {
    FixedMetrics m;
    TextStyle style = Style();
    style.horizontalOverflow = HorizontalWrapMode::Wrap;
    // The style asks for wrapping, yet the result is measured without a box: "abc de" is 60 px
    // wide, and the explicit break gives two 30 px lines.
    EXPECT_EQ(TextLayout::PreferredSize(m, "abc de\nf", style), Vector2(60, 60));
    // Empty text still takes up one line in height.
    EXPECT_EQ(TextLayout::PreferredSize(m, "", style), Vector2(0, 30));
}

TEST(TextLayoutTest, Utf8DecodingReplacesEachMalformedSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"ascii", "ab", U"ab"},
        {"two three four bytes", "\xC3\xA9\xE6\x9C\xBA\xF0\x9F\x9A\x80", U"\u00E9\u673A\U0001F680"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at the end", "a\xE6\x9C", U"a\uFFFD"},
        {"truncated before ascii",
         "\xE6\x9C"
         "b",
         U"\uFFFDb"},
        {"overlong form", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(TextLayout::DecodeUtf8(k.bytes), k.expected);
    }
    for (char32_t cp : {char32_t(0x41), char32_t(0xE9), char32_t(0x673A), char32_t(0x1F680)}) {
        std::string s;
        TextLayout::AppendUtf8(s, cp);
        EXPECT_EQ(TextLayout::DecodeUtf8(s), std::u32string(1, cp));
    }
}
