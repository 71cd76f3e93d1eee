#include "engine/resources/SpriteAtlasManager.h"

#include "engine/EngineServices.h"

namespace engine {
namespace {

struct Handlers : EngineServices::Service {
    SpriteAtlasManager::RequestHandler requested;
    SpriteAtlasManager::RegisteredHandler registered;
};

Handlers& State() {
    return EngineServices::Current().Get<Handlers>();
}

}  // namespace

void SpriteAtlasManager::SetAtlasRequested(RequestHandler handler) {
    State().requested = std::move(handler);
}
void SpriteAtlasManager::SetAtlasRegistered(RegisteredHandler handler) {
    State().registered = std::move(handler);
}

bool SpriteAtlasManager::RequestAtlas(const std::string& tag, Bind bind) {
    // The copy keeps the function alive while it runs, even if the handler replaces itself or
    // calls Reset.
    auto handler = State().requested;
    if (!handler) return false;
    handler(tag, std::move(bind));
    return true;
}

void SpriteAtlasManager::NotifyRegistered(const ResourcePtr& atlas) {
    auto handler = State().registered;
    if (handler) handler(atlas);
}

void SpriteAtlasManager::Reset() {
    State().requested = nullptr;
    State().registered = nullptr;
}

}  // namespace engine
