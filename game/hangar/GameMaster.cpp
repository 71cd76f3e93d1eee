#include "game/hangar/GameMaster.h"

#include "engine/Engine.h"
#include "engine/core/Node.h"

namespace game {

void GameMaster::OnAttached() {
    // An existing master stays the instance; this one only records that it came second.
    if (Ins && Ins != this) {
        _duplicate = true;
        return;
    }
    Singleton<GameMaster>::OnAttached();
}

void GameMaster::Awake() {
    if (_duplicate) {
        engine::Destroy(node());
        return;
    }
    engine::Engine::Get().scenes().DontDestroyOnLoad(node());
}

void GameMaster::OnDetaching() {
    if (!_duplicate) Singleton<GameMaster>::OnDetaching();
}

}  // namespace game
