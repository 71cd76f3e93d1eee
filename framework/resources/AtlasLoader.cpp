#include "framework/resources/AtlasLoader.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteAtlasManager.h"
#include "framework/resources/Atlas.h"
#include "framework/resources/LResources.h"

namespace framework {

void AtlasLoader::Install() {
    engine::SpriteAtlasManager::SetAtlasRequested(
        [](const std::string& tag, engine::SpriteAtlasManager::Bind bind) {
            engine::Log::Info("请求图集" + tag);
            std::shared_ptr<Atlas> atlas = LResources::Load<Atlas>(tag);
            if (bind) bind(atlas);
        });
    engine::SpriteAtlasManager::SetAtlasRegistered([](engine::ResourcePtr) {});
}

void AtlasLoader::Uninstall() {
    engine::SpriteAtlasManager::SetAtlasRequested(nullptr);
    engine::SpriteAtlasManager::SetAtlasRegistered(nullptr);
}

}  // namespace framework
