#include "framework/resources/Atlas.h"

#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SpriteAsset.h"
#include "framework/json/JToken.h"

namespace framework {

engine::SpritePtr Atlas::GetSprite(std::string_view name) const {
    auto it = Dics.find(name);
    return it == Dics.end() ? nullptr : it->second;
}

void Atlas::BuildDics() {
    Dics.clear();
    for (size_t i = 0; i < Sprites.size(); ++i) {
        // The lists are public and may differ in length; a sprite without a name is indexed under
        // the empty string.
        const std::string name = i < SpriteNames.size() ? SpriteNames[i] : std::string();
        if (!Sprites[i]) {
            engine::Log::Error("null sprite for " + name);
            continue;
        }
        // emplace leaves an existing key alone, which is why the first of two equal names wins.
        // The second sprite can still be reached through Sprites.
        Dics.emplace(name, Sprites[i]);
    }
}

std::shared_ptr<Atlas> Atlas::Make(std::vector<engine::SpritePtr> sprites, std::vector<std::string> names) {
    auto atlas = std::make_shared<Atlas>();
    atlas->Sprites = std::move(sprites);
    atlas->SpriteNames = std::move(names);
    // Pads or cuts the names to match the sprites: three sprites with one name get two empty
    // names.
    atlas->SpriteNames.resize(atlas->Sprites.size());
    atlas->BuildDics();
    return atlas;
}

namespace {

engine::SpritePtr LoadEntry(const JTokenPtr& entry, const std::string& name) {
    std::string file = (*entry)["file"]->OptString();
    auto asset = std::dynamic_pointer_cast<engine::SpriteAsset>(
        engine::ResourceLoader::LoadFile(file, engine::ResourceKind::Sprite));
    if (!asset || !asset->sprite) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>(*asset->sprite);
    sprite->name = name;
    JTokenPtr pivot = (*entry)["pivot"];
    if (pivot->IsArray() && pivot->Count() >= 2) {
        sprite->pivot =
            engine::Sprite::PivotFromBottomLeft({(*pivot)[0]->OptFloat(0.5f), (*pivot)[1]->OptFloat(0.5f)});
    }
    JTokenPtr border = (*entry)["border"];
    if (border->IsArray() && border->Count() >= 4) {
        sprite->border = {(*border)[0]->OptFloat(0), (*border)[1]->OptFloat(0), (*border)[2]->OptFloat(0),
                          (*border)[3]->OptFloat(0)};
    }
    return sprite;
}

}  // namespace

std::shared_ptr<Atlas> Atlas::FromResource(const engine::ResourcePtr& resource) {
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(resource);
    // The cast gives null for a null resource as well as for one that is not text.
    if (!text) return nullptr;
    JObjectPtr root = JObject::OptParse(text->text, nullptr);
    JArrayPtr list = root ? (*root)["sprites"]->GetArray() : nullptr;
    if (!list) {
        engine::Log::Error("atlas without a sprite list: " + resource->file);
        return nullptr;
    }
    std::vector<engine::SpritePtr> sprites;
    std::vector<std::string> names;
    for (const JTokenPtr& entry : *list) {
        std::string name = entry->IsObject() ? (*entry)["name"]->OptString() : std::string();
        // Both lists grow once per entry, even for an entry that is not an object, so index i
        // means the same entry in each.
        names.push_back(name);
        sprites.push_back(entry->IsObject() ? LoadEntry(entry, name) : nullptr);
    }
    auto atlas = Make(std::move(sprites), std::move(names));
    atlas->SpriteAtlas = resource;
    atlas->path = resource->path;
    atlas->file = resource->file;
    return atlas;
}

}  // namespace framework
