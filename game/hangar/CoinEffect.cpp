#include "game/hangar/CoinEffect.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

void CoinEffect::DeclareFields(engine::FieldBinder& b) {
    b.Value("spread", spread);
    b.Value("flight", flight);
    b.Value("life", life);
}

void CoinEffect::Start() {
    if (!_played) Play();
}

void CoinEffect::Play() {
    _played = true;
    if (!_captured) {
        _captured = true;
        if (engine::Node* particles = node()->GetChild(0)) {
            for (size_t i = 0; i < particles->childCount(); ++i) {
                engine::Node* p = particles->GetChild(i);
                auto* r = p->GetComponent<engine::SpriteRenderer>();
                _particles.push_back({p, p->localPosition(), r, r ? r->color : engine::Color::white(), r ? r->sortingOrder : 0});
            }
        }
    }
    for (const Particle& p : _particles) {
        engine::Tween::KillTweensOf(p.node);
        p.node->SetLocalPosition(p.at);
        engine::Tween::LocalMove(p.node, {p.at.x * spread, p.at.y * spread, p.at.z}, flight).SetEase(engine::Ease::OutQuad);
        if (p.renderer) {
            engine::Tween::KillTweensOf(p.renderer);
            p.renderer->color = p.color;
            p.renderer->sortingOrder = p.order;
            engine::Tween::Fade(p.renderer, 0.0f, flight).Delay(flight * 0.4f);
        }
    }
    _end = engine::Timer::Schedule(this, life, [this] {
        if (recycle) node()->SetActive(false);
        else engine::Destroy(node());
    });
}

}  // namespace game
