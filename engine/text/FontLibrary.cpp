#include "engine/text/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Compares byte by byte, folding case with tolower. The cast to unsigned char is required because
// tolower is undefined for negative values, which UTF-8 bytes can be where char is signed.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The static local runs FcInit once, on the first call, and remembers its result, so a failed
// start is not retried.
bool EnsureFontconfig() {
    static bool ok = FcInit() == FcTrue;
    return ok;
}

// Only the file path is required; a missing index stays 0 and a missing family stays empty. The
// strings belong to the pattern, so they are copied here before the caller destroys it.
std::optional<FontFile> FileOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FontFile out;
    out.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        out.family = reinterpret_cast<const char*>(family);
    return out;
}

// FcFontMatch returns the nearest font even when the requested family is absent, so this check
// separates a real hit from a substitute. A font can carry several family names, hence the walk
// over the indexes until fontconfig reports no more.
bool HasFamily(FcPattern* match, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (name && SameName(reinterpret_cast<const char*>(name), family)) return true;
    }
    return false;
}

// Best match of a pattern after the usual substitutions; caller destroys the result.
FcPattern* Match(FcPattern* pattern) {
    // Both substitutions edit the pattern in place and have to run before FcFontMatch, which
    // expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return FcFontMatch(nullptr, pattern, &result);
}

// One row per game language: lang is the key callers use, fcLang the tag given to fontconfig, and
// families the names to try in order of preference.
struct LanguageFonts {
    const char* lang;
    const char* fcLang;
    std::vector<const char*> families;
};

const std::vector<LanguageFonts>& LanguageTable() {
    static const std::vector<LanguageFonts> table = {
        {"zh",
         "zh-cn",
         {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", "Droid Sans Fallback"}},
        {"zht",
         "zh-tw",
         {"Noto Sans CJK TC", "Noto Sans CJK HK", "Source Han Sans TC", "Droid Sans Fallback"}},
        {"en", "en", {"Noto Sans", "DejaVu Sans", "Liberation Sans"}},
        {"fr", "fr", {"Noto Sans", "DejaVu Sans", "Liberation Sans"}},
        {"vi", "vi", {"Noto Sans", "DejaVu Sans", "Liberation Sans"}},
    };
    return table;
}

const LanguageFonts& LanguageEntry(std::string_view lang) {
    for (const auto& e : LanguageTable()) {
        if (lang == e.lang) return e;
    }
    // An unknown language uses row 2, the "en" row, so reordering the table changes this default.
    return LanguageTable()[2];
}

// A slash anywhere or a known extension in either case marks a path: "Title.TTF" is a file,
// "DejaVu Sans" is a family name.
bool LooksLikeFile(std::string_view font) {
    auto ends = [&](std::string_view ext) {
        return font.size() >= ext.size() && SameName(font.substr(font.size() - ext.size()), ext);
    };
    return font.find('/') != std::string_view::npos || ends(".ttf") || ends(".otf") || ends(".ttc");
}

}  // namespace

std::optional<FontFile> FontLibrary::FindFamily(std::string_view family) {
    if (family.empty() || !EnsureFontconfig()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    // The view may lack a terminating zero, which fontconfig needs, so the name is copied first.
    std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPattern* match = Match(pattern);
    FcPatternDestroy(pattern);
    std::optional<FontFile> out;
    if (match && HasFamily(match, family)) {
        out = FileOf(match);
        // The font may list several families and FileOf reads just the first, so the name that was
        // asked for replaces it.
        if (out) out->family = name;
    }
    if (match) FcPatternDestroy(match);
    return out;
}

std::optional<FontFile> FontLibrary::FindForLanguage(std::string_view lang) {
    const LanguageFonts& entry = LanguageEntry(lang);
    // The first installed family wins on its name alone; language coverage is tested only for the
    // generic search below.
    for (const char* family : entry.families) {
        if (auto file = FindFamily(family)) return file;
    }
    if (!EnsureFontconfig()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(entry.fcLang));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    // The pattern holds its own copy of the language set, so this one can be released before
    // matching.
    FcLangSetDestroy(langs);
    FcPattern* match = Match(pattern);
    FcPatternDestroy(pattern);
    std::optional<FontFile> out;
    if (match) {
        FcLangSet* has = nullptr;
        // A match that differs only in territory is accepted. A different language is refused,
        // because the nearest match may not cover the requested one at all.
        if (FcPatternGetLangSet(match, FC_LANG, 0, &has) == FcResultMatch &&
            FcLangSetHasLang(has, reinterpret_cast<const FcChar8*>(entry.fcLang)) != FcLangDifferentLang) {
            out = FileOf(match);
        }
        FcPatternDestroy(match);
    }
    return out;
}

std::optional<FontFile> FontLibrary::FindForCharacter(char32_t cp) {
    if (!EnsureFontconfig()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, FcChar32(cp));
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorting yields candidates from best to worst, and FcTrue trims fonts that add no coverage to
    // those before them. The list still contains fonts without the character, so each candidate's
    // own character set is checked below.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    std::optional<FontFile> out;
    if (set) {
        for (int i = 0; i < set->nfont && !out; ++i) {
            FcCharSet* has = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
                FcCharSetHasChar(has, FcChar32(cp))) {
                // Entries of the sorted set are completed with the request pattern before use, so
                // the pattern has to outlive this loop. The result is a new pattern that is
                // destroyed here.
                FcPattern* full = FcFontRenderPrepare(nullptr, pattern, set->fonts[i]);
                if (full) {
                    out = FileOf(full);
                    FcPatternDestroy(full);
                }
            }
        }
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return out;
}

// Holds the state behind the public class. Faces are never removed, which keeps every id stored in
// named, fallbacks, characterFaces and the caches valid.
struct FontLibrary::Impl {
    struct Face {
        FontFile file;
        // Open fonts of this face by size, owned here and closed by ClearCache or the destructor.
        std::unordered_map<int, TTF_Font*> sizes;
        // Set after one failed open; it stops further attempts at every size and so keeps the
        // warning to one per face.
        bool broken = false;
    };
    bool ttf = false;
    std::string language = "en";
    std::vector<Face> faces;
    // Face id of each font name asked for (-1: not found); "" is the language default.
    std::unordered_map<std::string, int> named;
    // Faces tried after the selected one, in order.
    std::vector<int> fallbacks;
    // Face id holding each code point that no face of the chain has (-1: none installed).
    std::unordered_map<char32_t, int> characterFaces;
    // -1 means no face is selected, and Primary then takes the first fallback.
    int selected = -1;
    // Measurements are keyed by primary face, size and cluster; glyphs by actual face, size,
    // outline and cluster.
    std::unordered_map<std::string, GlyphMetrics> metrics;
    std::unordered_map<std::string, GlyphImage> glyphs;
    GlyphImage empty;

    // Path and index identify a face, not the family, so two names for one file share an id and
    // its cached glyphs. The index matters because a .ttc file holds several faces.
    int AddFace(const FontFile& file) {
        for (size_t i = 0; i < faces.size(); ++i) {
            if (faces[i].file.path == file.path && faces[i].file.index == file.index) return int(i);
        }
        faces.push_back({file, {}, false});
        return int(faces.size() - 1);
    }

    // Returns the cached font for this size or opens it, and null for an unknown id, a size of 0
    // or less, a broken face or when SDL2_ttf did not start.
    TTF_Font* Open(int face, int size) {
        if (!ttf || face < 0 || face >= int(faces.size()) || size <= 0) return nullptr;
        Face& f = faces[size_t(face)];
        if (f.broken) return nullptr;
        if (auto it = f.sizes.find(size); it != f.sizes.end()) return it->second;
        TTF_Font* font = TTF_OpenFontIndex(f.file.path.c_str(), size, f.file.index);
        if (!font) {
            Log::Warning("font " + f.file.path + " cannot be opened: " + TTF_GetError());
            f.broken = true;
            return nullptr;
        }
        f.sizes.emplace(size, font);
        return font;
    }

    // Misses are stored as -1 like hits, so each name is searched, and warned about, once.
    int Resolve(std::string_view font) {
        std::string key(font);
        if (auto it = named.find(key); it != named.end()) return it->second;
        std::optional<FontFile> file;
        if (font.empty()) {
            file = FindForLanguage(language);
        } else if (LooksLikeFile(font)) {
            // Opening the path only proves that it can be read; whether it is a usable font shows
            // later in Open.
            if (SDL_RWops* probe = SDL_RWFromFile(key.c_str(), "rb")) {
                SDL_RWclose(probe);
                file = FontFile{key, 0, key};
            }
        } else {
            file = FindFamily(font);
        }
        int id = -1;
        if (file) {
            id = AddFace(*file);
        } else if (!font.empty()) {
            Log::Warning("font \"" + key + "\" is not installed; the default font is used");
        }
        named.emplace(key, id);
        return id;
    }

    // Builds the chain as current language, English, then both Chinese forms with the matching one
    // first. For "zht" the calls ask for zht, en, zht and zh, and a face id already in the chain
    // is skipped.
    void RebuildFallbacks() {
        fallbacks.clear();
        auto add = [&](std::optional<FontFile> file) {
            if (!file) return;
            int id = AddFace(*file);
            if (std::find(fallbacks.begin(), fallbacks.end(), id) == fallbacks.end()) fallbacks.push_back(id);
        };
        add(FindForLanguage(language));
        add(FindForLanguage("en"));
        add(FindForLanguage(language == "zht" ? "zht" : "zh"));
        add(FindForLanguage(language == "zht" ? "zh" : "zht"));
        // Both caches hold choices that depended on the old chain. Rendered glyphs can stay, since
        // their key names the actual face.
        characterFaces.clear();
        metrics.clear();
    }

    int Primary() const {
        if (selected >= 0) return selected;
        return fallbacks.empty() ? -1 : fallbacks.front();
    }

    // The first face of the chain that has cp, else a face fontconfig finds for it, else Primary().
    int FaceFor(char32_t cp, int size) {
        int primary = Primary();
        // Control characters have no glyph to look for, so they skip the fallback and fontconfig
        // searches.
        if (cp < 0x20 || cp == 0x7F) return primary;
        auto provides = [&](int face) {
            TTF_Font* f = Open(face, size);
            return f && TTF_GlyphIsProvided32(f, Uint32(cp));
        };
        if (primary >= 0 && provides(primary)) return primary;
        for (int face : fallbacks) {
            if (face != primary && provides(face)) return face;
        }
        auto it = characterFaces.find(cp);
        if (it == characterFaces.end()) {
            // This search is slow, so its answer, including "none", is kept per code point until
            // the chain is rebuilt.
            auto file = FindForCharacter(cp);
            int id = file ? AddFace(*file) : -1;
            it = characterFaces.emplace(cp, id).first;
        }
        // The face is tested again because the file fontconfig named may fail to open or lack the
        // glyph when loaded.
        if (it->second >= 0 && provides(it->second)) return it->second;
        return primary;
    }
};

FontLibrary::FontLibrary() : _impl(std::make_unique<Impl>()) {
    if (TTF_Init() == 0) {
        _impl->ttf = true;
    } else {
        Log::Warning(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
    }
    // Finding files does not need SDL2_ttf, so the chain is built even when it failed to start;
    // Open then refuses every face.
    _impl->RebuildFallbacks();
    if (_impl->fallbacks.empty()) Log::Warning("no font found through fontconfig; texts are not drawn");
}

// Fonts have to be closed before TTF_Quit, which must run only if TTF_Init succeeded.
FontLibrary::~FontLibrary() {
    for (auto& face : _impl->faces) {
        for (auto& [size, font] : face.sizes) TTF_CloseFont(font);
    }
    if (_impl->ttf) TTF_Quit();
}

bool FontLibrary::Available() const {
    return _impl->ttf && !_impl->fallbacks.empty();
}

void FontLibrary::SetLanguage(std::string_view lang) {
    std::string value(lang);
    if (value == _impl->language) return;
    _impl->language = value;
    // Named fonts do not depend on the language, so only the entry for the default is forgotten.
    // The new language must already be stored, because RebuildFallbacks reads it.
    _impl->named.erase("");
    _impl->RebuildFallbacks();
    _impl->selected = -1;
}

const std::string& FontLibrary::Language() const {
    return _impl->language;
}

// An unknown name resolves to -1, which means the default. No cache needs clearing, since the
// measurement key contains the primary face.
void FontLibrary::Select(std::string_view font) {
    int id = _impl->Resolve(font);
    if (id != _impl->selected) {
        _impl->selected = id;
    }
}

GlyphMetrics FontLibrary::Measure(std::string_view cluster, char32_t base, int fontSize) {
    std::string key = std::to_string(_impl->Primary()) + ':' + std::to_string(fontSize) + ':';
    key.append(cluster);
    if (auto it = _impl->metrics.find(key); it != _impl->metrics.end()) return it->second;
    GlyphMetrics m;
    m.face = _impl->FaceFor(base, fontSize);
    if (TTF_Font* font = _impl->Open(m.face, fontSize)) {
        std::string text(cluster);
        int w = 0, h = 0;
        if (base >= 0x20 && base != 0x7F && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0)
            m.advance = float(w);
    }
    _impl->metrics.emplace(std::move(key), m);
    return m;
}

// Without an open font the size itself serves as line height, so layout still gets a usable
// number.
float FontLibrary::LineHeight(int fontSize) {
    TTF_Font* font = _impl->Open(_impl->Primary(), fontSize);
    return font ? float(TTF_FontHeight(font)) : float(fontSize);
}

float FontLibrary::Ascent(int fontSize) {
    TTF_Font* font = _impl->Open(_impl->Primary(), fontSize);
    // The fallback puts the baseline at 80% of the size, for example 16 for size 20.
    return font ? float(TTF_FontAscent(font)) : float(fontSize) * 0.8f;
}

float FontLibrary::Kerning(int face, char32_t left, char32_t right, int fontSize) {
    TTF_Font* font = _impl->Open(face, fontSize);
    if (!font) return 0.0f;
    return float(TTF_GetFontKerningSizeGlyphs32(font, Uint32(left), Uint32(right)));
}

namespace {

// Coverage grown by radius r: each pixel takes the strongest alpha within a disc around it.
TexturePtr Dilate(const Texture& glyph, int r, const std::string& name) {
    // The result gains r pixels on each side: a 10x8 glyph with r = 2 becomes 14x12.
    const int w = glyph.Width() + 2 * r, h = glyph.Height() + 2 * r;
    std::vector<uint32_t> out(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t best = 0;
            // Full alpha cannot be exceeded, so the remaining rows of the disc are skipped once it
            // is found.
            for (int dy = -r; dy <= r && best < 255; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    // The added r rounds the disc outward. For r = 1 the limit is 2 and the
                    // diagonals count; for r = 2 it is 6, so (2,1) counts and (2,2) does not.
                    if (dx * dx + dy * dy > r * r + r) continue;
                    // These coordinates reach up to 2r pixels outside the source glyph, so this
                    // relies on PixelARGB accepting them.
                    uint32_t a = glyph.PixelARGB(x - r + dx, y - r + dy) >> 24;
                    if (a > best) best = a;
                }
            }
            out[size_t(y) * size_t(w) + size_t(x)] = (best << 24) | 0xFFFFFFu;
        }
    }
    return Texture::FromPixels(w, h, out.data(), name);
}

}  // namespace

const GlyphImage& FontLibrary::Glyph(int face, std::string_view cluster, int fontSize, int outline) {
    outline = std::clamp(outline, 0, 16);
    std::string key =
        std::to_string(face) + ':' + std::to_string(fontSize) + ':' + std::to_string(outline) + ':';
    key.append(cluster);
    if (auto it = _impl->glyphs.find(key); it != _impl->glyphs.end()) return it->second;
    if (outline > 0) {
        GlyphImage grown = Glyph(face, cluster, fontSize, 0);
        if (grown.texture) {
            grown.texture = Dilate(*grown.texture, outline, grown.texture->Name() + " outline");
            grown.ascent += float(outline);
            grown.offsetX -= float(outline);
        }
        return _impl->glyphs.emplace(std::move(key), std::move(grown)).first->second;
    }
    TTF_Font* font = _impl->Open(face, fontSize);
    if (!font) return _impl->empty;
    GlyphImage image;
    image.ascent = float(TTF_FontAscent(font));
    std::string text(cluster);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) image.advance = float(w);
    bool blank = text.find_first_not_of(" \t") == std::string::npos;
    if (!blank && w > 0) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) image.texture = Texture::FromSurface(surface, "glyph " + text);
    }
    return _impl->glyphs.emplace(std::move(key), std::move(image)).first->second;
}

// The pointer refers into the face list and may dangle once another face is added.
const FontFile* FontLibrary::FaceFile(int face) const {
    if (face < 0 || face >= int(_impl->faces.size())) return nullptr;
    return &_impl->faces[size_t(face)].file;
}

size_t FontLibrary::CachedGlyphCount() const {
    return _impl->glyphs.size();
}

// Each size map is emptied along with closing its fonts, or Open would return closed ones.
// References returned earlier by Glyph for cached entries end here; face ids, the chain and the
// broken marks remain.
void FontLibrary::ClearCache() {
    _impl->glyphs.clear();
    _impl->metrics.clear();
    for (auto& face : _impl->faces) {
        for (auto& [size, font] : face.sizes) TTF_CloseFont(font);
        face.sizes.clear();
    }
}

}  // namespace engine
