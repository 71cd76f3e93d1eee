#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/resources/Resource.h"

namespace framework {

// A named set of sprites read from an ".atlas.json" resource: {"sprites":[{"name","file",
// "pivot":[x,y] from the bottom-left,"border":[l,b,r,t]}]}, each file relative to the roots.
class Atlas : public engine::Resource {
public:
    static constexpr engine::ResourceKind KIND = engine::ResourceKind::Atlas;
    Atlas() { kind = KIND; }

    // The atlas resource it was read from (empty for an atlas built in code).
    engine::ResourcePtr SpriteAtlas;
    // Sprites in file order; an entry whose picture could not be loaded is null.
    std::vector<engine::SpritePtr> Sprites;
    // Names parallel to Sprites.
    std::vector<std::string> SpriteNames;
    // Name -> sprite: null sprites skipped with "null sprite for " + name, first name wins.
    std::map<std::string, engine::SpritePtr, std::less<>> Dics;

    // The sprite of that name, or null.
    engine::SpritePtr GetSprite(std::string_view name) const;
    // Number of entries (null ones included).
    int SpriteCount() const { return static_cast<int>(Sprites.size()); }
    // Rebuilds Dics from Sprites and SpriteNames.
    void BuildDics();

    // Reads an atlas resource; null (after an error line) when it is missing or malformed.
    static std::shared_ptr<Atlas> FromResource(const engine::ResourcePtr& resource);
    // Builds an atlas from parallel lists (Dics built at once).
    static std::shared_ptr<Atlas> Make(std::vector<engine::SpritePtr> sprites,
                                       std::vector<std::string> names);
};

}  // namespace framework
