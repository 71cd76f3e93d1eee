#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {

// How UI components and templates turn resource paths into sprites and fonts. The defaults read
// the packaged assets through ResourceLoader (a sprite resource; a ".font"
// resource as its family name). Higher layers install loaders that know atlases and languages.
// One set per engine (EngineServices); Reset() restores the current engine's defaults.
class UIAssets {
public:
    using SpriteLoader = std::function<SpritePtr(std::string_view path)>;
    using FontResolver = std::function<std::string(std::string_view path)>;

    // The sprite at a resource path; null (after a warning) when nothing answers it.
    static SpritePtr LoadSprite(std::string_view path);
    // The TextStyle::font value for a font resource path: its family name, a font file, or the
    // path itself when it is not a resource (a family name written directly); "" stays "".
    static std::string ResolveFont(std::string_view path);

    static void SetSpriteLoader(SpriteLoader loader);
    static void SetFontResolver(FontResolver resolver);
    static void Reset();
};

}  // namespace engine
