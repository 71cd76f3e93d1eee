#pragma once
#include "engine/core/Component.h"

namespace engine {
class FieldBinder;
}

namespace game {

// The coin burst: the particles under the first child fly outwards and fade, then the whole
// effect removes itself.
class CoinEffect : public engine::Component {
public:
    // Seconds until the effect removes itself.
    float life = 0.7f;
    float spread = 2.5f;
    float flight = 0.5f;

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;
};

}  // namespace game
