#pragma once
#include <string>

namespace framework {

// Answers the engine's late atlas requests from the localized loader. Install once when the
// application starts, before the first scene.
class AtlasLoader {
public:
    // Subscribes: each request logs "请求图集" + tag and binds LResources::Load<Atlas>(tag) (null
    // when missing); the atlas-registered notification gets an empty handler.
    static void Install();
    // Unsubscribes both handlers.
    static void Uninstall();
};

}  // namespace framework
