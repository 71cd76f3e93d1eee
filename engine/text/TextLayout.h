#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

// Where laid-out text sits in its box: vertical then horizontal position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Wrap: lines break to fit the box width. Overflow: only explicit line breaks start lines.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit the box height whole are dropped. Overflow: all lines are kept.
enum class VerticalWrapMode { Truncate, Overflow };

// How a text is set.
struct TextStyle {
    // Font family name (fontconfig), font file path, or empty for the current language's default.
    std::string font;
    // Pixel size (em height in design pixels).
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Multiplier of the font's line height between baselines.
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the largest size in [minSize, maxSize] whose layout fits the box and breaks no word
    // (minSize if none).
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

// What one drawn unit measures: a base character with its combining marks.
struct GlyphMetrics {
    // Pen advance in pixels.
    float advance = 0.0f;
    // Opaque font face id the renderer hands back to the font source to draw the cluster.
    int face = -1;
};

// Font measurements for layout. FontLibrary answers with real fonts; tests may use fixed metrics.
class IGlyphMetrics {
public:
    virtual ~IGlyphMetrics() = default;
    // Advance and face of a cluster (UTF-8: one base character and any combining marks).
    virtual GlyphMetrics Measure(std::string_view cluster, char32_t base, int fontSize) = 0;
    // Distance in pixels between baselines at line spacing 1.
    virtual float LineHeight(int fontSize) = 0;
    // Pixels from a line box's top to its baseline.
    virtual float Ascent(int fontSize) { return LineHeight(fontSize) * 0.8f; }
    // Pixels added between two base characters drawn from the same face (usually <= 0).
    virtual float Kerning(int face, char32_t left, char32_t right, int fontSize) {
        (void)face;
        (void)left;
        (void)right;
        (void)fontSize;
        return 0.0f;
    }
};

// One placed cluster: its UTF-8 text and the top-left of its line box relative to the box's
// top-left corner, in pixels, y down.
struct LaidGlyph {
    std::string cluster;
    char32_t base = 0;
    int face = -1;
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
};

// One line of a layout: glyphs [firstGlyph, firstGlyph + glyphCount), its width without
// trailing blanks, and the top of its line box.
struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float width = 0.0f;
    float top = 0.0f;
};

// The result of setting a text in a box.
struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    // The font size used (differs from the style's under best fit).
    int fontSize = 0;
    // Line box height and its baseline offset at that size (line spacing not applied).
    float lineHeight = 0.0f;
    float ascent = 0.0f;
    // Width of the widest line and height of all kept lines.
    Vector2 extent;
    // True when lines were dropped by VerticalWrapMode::Truncate.
    bool truncated = false;
};

// UTF-8 text layout: clusters, wrapping at blanks (and between CJK characters), explicit breaks
// ("\n", "\r\n", "\r"), alignment by the nine anchors, line spacing, best fit. Pure computation:
// needs no window and no renderer.
class TextLayout {
public:
    // Sets text in a box of size box (pixels). A box width <= 0 disables wrapping.
    static TextLayoutResult Layout(IGlyphMetrics& metrics, std::string_view text, const TextStyle& style,
                                   Vector2 box);
    // The size of text set on one line per explicit break (Overflow both ways) at style's size.
    static Vector2 PreferredSize(IGlyphMetrics& metrics, std::string_view text, const TextStyle& style);

    // Decodes UTF-8; each malformed or truncated sequence becomes U+FFFD and decoding goes on.
    static std::u32string DecodeUtf8(std::string_view text);
    // Appends the UTF-8 form of code point cp (U+FFFD for surrogates and values past U+10FFFF).
    static void AppendUtf8(std::string& out, char32_t cp);
    // True for combining marks that attach to the preceding character.
    static bool IsCombining(char32_t cp);
    // True for characters between which a line may break without a blank (CJK, kana, Hangul).
    static bool IsBreakAnywhere(char32_t cp);
};

}  // namespace engine
