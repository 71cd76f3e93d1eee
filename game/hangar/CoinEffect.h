#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/time/Timer.h"

namespace engine {
class FieldBinder;
class Node;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The coin burst: the particles under the first child fly outwards and fade, then the effect
// removes itself, or only switches itself off when it is kept for reuse.
class CoinEffect : public engine::Component {
public:
    // Seconds until the effect ends.
    float life = 0.7f;
    float spread = 2.5f;
    float flight = 0.5f;
    // At the end: switch the node off (kept for the next burst) instead of destroying it.
    bool recycle = false;

    // Plays the burst from its beginning: particles back at their template places, colours and
    // drawing orders, then flying out. Runs by itself at Start unless it was already called.
    void Play();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;

private:
    struct Particle {
        engine::Node* node;
        engine::Vector3 at;
        engine::SpriteRenderer* renderer;
        engine::Color color;
        int order;
    };
    std::vector<Particle> _particles;
    bool _captured = false;
    bool _played = false;
    engine::TimerHandle _end;
};

}  // namespace game
