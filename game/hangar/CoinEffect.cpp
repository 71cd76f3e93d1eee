#include "game/hangar/CoinEffect.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Timer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

void CoinEffect::DeclareFields(engine::FieldBinder& b) {
    b.Value("spread", spread);
    b.Value("flight", flight);
    b.Value("life", life);
}

void CoinEffect::Start() {
    if (engine::Node* particles = node()->GetChild(0)) {
        for (size_t i = 0; i < particles->childCount(); ++i) {
            engine::Node* p = particles->GetChild(i);
            engine::Vector3 at = p->localPosition();
            engine::Tween::LocalMove(p, {at.x * spread, at.y * spread, at.z}, flight)
                .SetEase(engine::Ease::OutQuad);
            if (auto* r = p->GetComponent<engine::SpriteRenderer>())
                engine::Tween::Fade(r, 0.0f, flight).Delay(flight * 0.4f);
        }
    }
    engine::Timer::Schedule(this, life, [this] { engine::Destroy(node()); }).Detach();
}

}  // namespace game
