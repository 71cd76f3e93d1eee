#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"

using namespace engine;

namespace {

bool FamilyContains(const std::optional<FontFile>& f, const std::string& part) {
    // An empty optional gives false before the family is read; otherwise a case-sensitive
    // substring is enough.
    return f && f->family.find(part) != std::string::npos;
}

// True when every code point of text is drawn by a face that really has its glyph.
::testing::AssertionResult AllGlyphsProvided(FontLibrary& fonts, const std::string& text, int size) {
    for (char32_t cp : TextLayout::DecodeUtf8(text)) {
        if (cp == U' ') continue;
        std::string cluster;
        TextLayout::AppendUtf8(cluster, cp);
        GlyphMetrics m = fonts.Measure(cluster, cp, size);
        const FontFile* file = fonts.FaceFile(m.face);
        if (!file) return ::testing::AssertionFailure() << "no face for U+" << std::hex << uint32_t(cp);
        TTF_Font* font = TTF_OpenFontIndex(file->path.c_str(), size, file->index);
        bool has = font && TTF_GlyphIsProvided32(font, cp);
        if (font) TTF_CloseFont(font);
        if (!has)
            return ::testing::AssertionFailure() << file->path << " lacks U+" << std::hex << uint32_t(cp);
        if (m.advance <= 0)
            return ::testing::AssertionFailure() << "zero advance for U+" << std::hex << uint32_t(cp);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(FontLibraryTest, LanguagesFindTheirFaces) {
    struct Case {
        const char* lang;
        const char* familyPart;
    };
    const Case cases[] = {
        {"zh", "CJK SC"}, {"zht", "CJK TC"}, {"en", "Sans"}, {"fr", "Sans"}, {"vi", "Sans"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lang);
        auto file = FontLibrary::FindForLanguage(k.lang);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(FamilyContains(file, k.familyPart)) << file->family;
        EXPECT_FALSE(file->path.empty());
    }
    EXPECT_TRUE(FontLibrary::FindFamily("DejaVu Sans").has_value());
    EXPECT_FALSE(FontLibrary::FindFamily("No Such Family 12345").has_value());
    auto cjk = FontLibrary::FindForCharacter(U'\u673A');
    ASSERT_TRUE(cjk.has_value());
}

TEST(FontLibraryTest, EveryLanguageSampleRendersWithoutMissingGlyphs) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Available());
    struct Case {
        const char* lang;
        std::string text;
    };
    const Case cases[] = {
        {"zh", "合并飞机，获得金币！等级"},
        {"zht", "合併飛機，獲得金幣！等級"},
        {"en", "Merge planes, earn coins!"},
        {"fr", "Fusionnez les avions, gagnez des pièces ! Œuvre à côté"},
        {"vi", "Hợp nhất máy bay, kiếm tiền xu! Cấp độ Đường băng ưu đãi ỹ"},
        {"en", "Mixed 飞机 text"},  // CJK inside a Latin face comes from a fallback face
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lang);
        fonts.SetLanguage(k.lang);
        // The empty name leaves the choice of face to the language set just before.
        fonts.Select("");
        EXPECT_TRUE(AllGlyphsProvided(fonts, k.text, 32));
    }
}

TEST(FontLibraryTest, MeasuresRealAdvancesAndCachesGlyphImages) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Available());
    fonts.SetLanguage("en");
    fonts.Select("DejaVu Sans");
    float wide = fonts.Measure("W", U'W', 40).advance, narrow = fonts.Measure("i", U'i', 40).advance;
    // A proportional face is needed here: equal advances, as in a monospaced one, would fail.
    EXPECT_GT(wide, narrow * 1.5f);
    // Doubling the size should nearly double the advance; 1.8 leaves room for rounding to pixels.
    // A 40 px "W" must exceed 72 px at size 80.
    EXPECT_GT(fonts.Measure("W", U'W', 80).advance, wide * 1.8f);
    EXPECT_GT(fonts.LineHeight(40), 40.0f * 0.9f);
    EXPECT_GT(fonts.Ascent(40), 0.0f);

    GlyphMetrics w = fonts.Measure("W", U'W', 40);
    // The count is taken after measuring, so the growth by one below comes from the Glyph call
    // alone.
    size_t before = fonts.CachedGlyphCount();
    const GlyphImage& img = fonts.Glyph(w.face, "W", 40);
    ASSERT_TRUE(img.texture);
    EXPECT_EQ(fonts.CachedGlyphCount(), before + 1);
    const GlyphImage& again = fonts.Glyph(w.face, "W", 40);
    EXPECT_EQ(again.texture, img.texture);
    EXPECT_EQ(fonts.CachedGlyphCount(), before + 1);
    // Coverage is white: some pixel is fully inked, none is coloured.
    int inked = 0;
    for (int y = 0; y < img.texture->Height(); ++y) {
        for (int x = 0; x < img.texture->Width(); ++x) {
            uint32_t p = img.texture->PixelARGB(x, y);
            // The top byte is alpha, so the faint pixels of smoothed edges are left out of the
            // colour check.
            if ((p >> 24) > 200) {
                ++inked;
                EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
            }
        }
    }
    EXPECT_GT(inked, 10);
    // A blank yields an image without a texture, so callers must test the texture before drawing.
    EXPECT_FALSE(fonts.Glyph(w.face, " ", 40).texture);
    fonts.ClearCache();
    EXPECT_EQ(fonts.CachedGlyphCount(), 0u);
}

TEST(FontLibraryTest, UnknownFamilyWarnsOnceAndUsesTheDefault) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Available());
    LogCapture log;
    fonts.Select("Fonts/NoSuchFamily");
    fonts.Select("NoSuchFamily");
    fonts.Select("NoSuchFamily");
    // Three calls but two names: the path form and the bare name count separately, and the repeat
    // stays silent.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);  // one per distinct name
    GlyphMetrics m = fonts.Measure("A", U'A', 30);
    ASSERT_NE(fonts.FaceFile(m.face), nullptr);
    EXPECT_GT(m.advance, 0.0f);
}

TEST(FontLibraryTest, LayoutWithRealFontsWrapsInsideTheBox) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Available());
    fonts.SetLanguage("vi");
    fonts.Select("");
    TextStyle style;
    style.fontSize = 36;
    auto r = TextLayout::Layout(fonts, "Bạn nhận được một chiếc máy bay mới tuyệt vời", style, {300, 0});
    EXPECT_GT(r.lines.size(), 1u);
    // The width limit holds with real, uneven advances too, where line ends rarely land exactly on
    // 300.
    for (const auto& line : r.lines) EXPECT_LE(line.width, 300.0f);
    EXPECT_FLOAT_EQ(r.lineHeight, fonts.LineHeight(36));
}
