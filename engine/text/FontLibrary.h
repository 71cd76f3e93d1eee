#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {

// Where a font lives: a file and the face index inside it (collections such as .ttc hold several).
struct FontFile {
    std::string path;
    int index = 0;
    // The family name the file reports.
    std::string family;
    constexpr bool operator==(const FontFile&) const = default;
};

// A rendered cluster: white coverage (alpha) texture of the full line box height, drawn at the
// pen position and line top; tinted by the text colour.
struct GlyphImage {
    TexturePtr texture;
    float advance = 0.0f;
    // Top of the image to its baseline; the renderer lines this up with the line's ascent.
    float ascent = 0.0f;
    // Where the image's left edge sits relative to the pen (negative for outlines).
    float offsetX = 0.0f;
};

// Fonts for every language of the game. Finds faces with fontconfig by family, by language or by
// character coverage, opens them with SDL2_ttf (TTF_Init only: works without a window) and caches
// sizes and rendered clusters. A character the chosen face lacks is drawn from a fallback face
// that has it, so no language shows missing-glyph boxes. Main thread only.
class FontLibrary : public IGlyphMetrics {
public:
    FontLibrary();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when SDL2_ttf could not start or no usable font was found (texts then draw nothing).
    bool Available() const;

    // The installed file of a family ("DejaVu Sans"); none when fontconfig has no face of that name.
    static std::optional<FontFile> FindFamily(std::string_view family);
    // The preferred file for a language folder name (zh, zht: Noto Sans CJK SC/TC; en, fr, vi: Noto
    // Sans or DejaVu Sans); none when nothing installed covers it.
    static std::optional<FontFile> FindForLanguage(std::string_view lang);
    // A file with a glyph for code point cp; none when no installed face has one.
    static std::optional<FontFile> FindForCharacter(char32_t cp);

    // The language (zh, zht, en, fr, vi) whose default face an empty TextStyle::font means and which
    // fallback comes first (Simplified or Traditional CJK forms).
    void SetLanguage(std::string_view lang);
    const std::string& Language() const;

    // Selects the font for the next Measure/LineHeight calls: family name, font file path, or empty
    // for the language default. Unknown names fall back to the default with one warning.
    void Select(std::string_view font);

    // IGlyphMetrics over the selected font and its fallbacks.
    GlyphMetrics Measure(std::string_view cluster, char32_t base, int fontSize) override;
    float LineHeight(int fontSize) override;
    float Ascent(int fontSize) override;
    float Kerning(int face, char32_t left, char32_t right, int fontSize) override;

    // The cached rendering of cluster in face at fontSize; empty texture for blanks or failure.
    // outline > 0: the coverage grown by that many pixels in every direction (drawn under the text).
    const GlyphImage& Glyph(int face, std::string_view cluster, int fontSize, int outline = 0);
    // The file behind a face id given out by Measure; null for an unknown id.
    const FontFile* FaceFile(int face) const;

    // Rendered clusters held (diagnostics for the glyph cache).
    size_t CachedGlyphCount() const;
    // Drops rendered clusters and open sizes (faces found stay known).
    void ClearCache();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
