// libFuzzer target for sprite atlases: the input as an ".atlas.json" text, read by
// Atlas::FromResource (its entries' sprite files come from the packaged assets), every named sprite
// then looked up.
#include <cstdint>
#include <memory>

#include "engine/resources/Resource.h"
#include "framework/resources/Atlas.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = std::make_shared<engine::TextAsset>();
    text->path = "Atlas/Fuzz";
    text->file = "Atlas/Fuzz.atlas.json";
    text->text = std::string(fuzz::Text(data, size));
    std::shared_ptr<framework::Atlas> atlas = framework::Atlas::FromResource(text);
    if (!atlas) return 0;
    if (atlas->SpriteNames.size() != atlas->Sprites.size()) fuzz::Fail();
    for (const std::string& name : atlas->SpriteNames) {
        engine::SpritePtr s = atlas->GetSprite(name);
        if (s && s->name != name) fuzz::Fail();
    }
    return 0;
}
