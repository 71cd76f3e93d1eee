#include "engine/ui/UIAssets.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SpriteAsset.h"

namespace engine {

namespace {
UIAssets::SpriteLoader g_spriteLoader;
UIAssets::FontResolver g_fontResolver;

SpritePtr DefaultSprite(std::string_view path) {
    auto asset = ResourceLoader::Load<SpriteAsset>(path);
    if (!asset || !asset->sprite) {
        Log::Warning("UI sprite not found: " + std::string(path));
        return nullptr;
    }
    return asset->sprite;
}

std::string DefaultFont(std::string_view path) {
    if (path.empty()) return {};
    if (!ResourceLoader::FindFile(path, ResourceKind::Font)) return std::string(path);
    auto font = ResourceLoader::Load<FontAsset>(path);
    if (!font) return std::string(path);
    return font->isFontFile ? font->file : font->family;
}
}  // namespace

SpritePtr UIAssets::LoadSprite(std::string_view path) {
    if (path.empty()) return nullptr;
    return g_spriteLoader ? g_spriteLoader(path) : DefaultSprite(path);
}

std::string UIAssets::ResolveFont(std::string_view path) {
    return g_fontResolver ? g_fontResolver(path) : DefaultFont(path);
}

void UIAssets::SetSpriteLoader(SpriteLoader loader) {
    g_spriteLoader = std::move(loader);
}
void UIAssets::SetFontResolver(FontResolver resolver) {
    g_fontResolver = std::move(resolver);
}
void UIAssets::Reset() {
    g_spriteLoader = nullptr;
    g_fontResolver = nullptr;
}

}  // namespace engine
