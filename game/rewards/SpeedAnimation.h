#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

// The banner played when a speed x2 boost starts: bg slides in from originBg (0.3 s), dragon
// from originDragon 0.1 s later (0.2 s); at 0.7 s both leave towards the mirrored markers
// (0.3 s); at 1.0 s the banner destroys itself.
class SpeedAnimation : public engine::Component {
public:
    static constexpr float LENGTH = 1.0f;

    engine::Ref<engine::Node> bg;
    engine::Ref<engine::Node> dragon;
    engine::Ref<engine::Node> originBg;
    engine::Ref<engine::Node> originDragon;

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Start() override;
};

}  // namespace game
