#pragma once
#include "engine/core/Singleton.h"

namespace game {

// The one object kept across scene loads; a second one destroys itself when it wakes.
class GameMaster : public engine::Singleton<GameMaster> {
protected:
    void OnAttached() override;
    void Awake() override;
    void OnDetaching() override;

private:
    bool _duplicate = false;
};

}  // namespace game
