#include "game/rewards/SpeedAnimation.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Tween.h"

namespace game {

void SpeedAnimation::DeclareFields(engine::FieldBinder& b) {
    b.Bind("bg", bg);
    b.Bind("dragon", dragon);
    b.Bind("originBg", originBg);
    b.Bind("originDragon", originDragon);
}

void SpeedAnimation::Start() {
    engine::Sequence seq = engine::Tween::NewSequence();
    auto slide = [&seq](const engine::Ref<engine::Node>& part, const engine::Ref<engine::Node>& origin,
                        float at, float in) {
        if (!part || !origin) return;
        engine::Vector3 laid = part->localPosition();
        engine::Vector3 from = origin->localPosition();
        part->SetLocalPosition(from);
        seq.Insert(at, engine::Tween::LocalMove(part.Get(), laid, in));
        seq.Insert(0.7f, engine::Tween::LocalMove(part.Get(), engine::Vector3{-from.x, -from.y, 0.0f}, 0.3f));
    };
    slide(bg, originBg, 0.0f, 0.3f);
    slide(dragon, originDragon, 0.1f, 0.2f);
    engine::Ref<SpeedAnimation> self(this);
    seq.InsertCallback(LENGTH, [self] {
        if (self) engine::Destroy(self->node());
    });
    seq.SetTarget(this);
}

}  // namespace game
