#pragma once
#include <functional>
#include <string>

#include "engine/resources/Resource.h"

namespace engine {

// Late atlas binding: a sprite that names its atlas by tag asks for it here, and the handler a
// higher layer subscribed answers with the atlas resource (null when it has none). The handlers
// belong to the current engine (EngineServices).
class SpriteAtlasManager {
public:
    // Receives the atlas for a request.
    using Bind = std::function<void(ResourcePtr atlas)>;
    using RequestHandler = std::function<void(const std::string& tag, Bind bind)>;
    using RegisteredHandler = std::function<void(ResourcePtr atlas)>;

    // The one handler of atlas requests; null unsubscribes.
    static void SetAtlasRequested(RequestHandler handler);
    // The one handler told when an atlas has been registered; null unsubscribes.
    static void SetAtlasRegistered(RegisteredHandler handler);
    // Asks for the atlas of tag; false (bind not called) when nobody handles requests.
    static bool RequestAtlas(const std::string& tag, Bind bind);
    // Tells the registered handler about an atlas now in use.
    static void NotifyRegistered(const ResourcePtr& atlas);
    // No handlers.
    static void Reset();
};

}  // namespace engine
