#include "engine/ui/UIAssets.h"

#include <map>

#include "engine/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SpriteAsset.h"

namespace engine {

namespace {
struct Loaders : EngineServices::Service {
    UIAssets::SpriteLoader sprite;
    UIAssets::FontResolver font;
};

Loaders& State() {
    return EngineServices::Current().Get<Loaders>();
}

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
    // A plain family name has no font file, so it is returned unchanged before any load is tried.
    if (!ResourceLoader::FindFile(path, ResourceKind::Font)) return std::string(path);
    auto font = ResourceLoader::Load<FontAsset>(path);
    if (!font) return std::string(path);
    return font->isFontFile ? font->file : font->family;
}
}  // namespace

SpritePtr UIAssets::LoadSprite(std::string_view path) {
    if (path.empty()) return nullptr;
    const auto& loader = State().sprite;
    return loader ? loader(path) : DefaultSprite(path);
}

std::string UIAssets::ResolveFont(std::string_view path) {
    const auto& resolver = State().font;
    return resolver ? resolver(path) : DefaultFont(path);
}

void UIAssets::SetSpriteLoader(SpriteLoader loader) {
    State().sprite = std::move(loader);
}
void UIAssets::SetFontResolver(FontResolver resolver) {
    State().font = std::move(resolver);
}
void UIAssets::Reset() {
    State().sprite = nullptr;
    State().font = nullptr;
}

}  // namespace engine
