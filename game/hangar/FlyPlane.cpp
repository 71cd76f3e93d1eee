#include "game/hangar/FlyPlane.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Plane.h"
#include "game/hangar/Utils.h"

namespace game {

void FlyPlane::DeclareFields(engine::FieldBinder& b) {
    b.Bind("spriteRenderer", spriteRenderer);
}

float FlyPlane::LapTime() const {
    // The plane's speed serves as a duration, so a larger number flies slower; without a plane a
    // lap takes 6 s, or 6 / 1.5 = 4 s under speed x2.
    float s = plane ? plane->speed : 6.0f;
    return s / (Utils::IsSpeedX2() ? SPEED_X2_DIVISOR : 1.0f);
}

void FlyPlane::FlyARound() {
    getStart = true;
    _move = engine::Tween::Path(node(), PATH_NAME, LapTime())
                .SetEase(engine::Ease::Linear)
                .OrientToPath()
                .OnComplete([this] { CompleteMoving(); });
}

void FlyPlane::CompleteMoving() {
    FlyARound();
}

void FlyPlane::Return() {
    returning = true;
    HangarSeams::Of(*this).Presentation().PlaySound(SoundOther::Return, 1.0f);
    _move.Kill();
    engine::Vector3 target = plane ? plane->node()->position() : node()->position();
    _move = engine::Tween::Move(node(), target, RETURN_SPEED)
                .SpeedBased()
                .SetEase(engine::Ease::Linear)
                .OrientToPath()
                .OnComplete([this] { CompleteReturn(); });
}

void FlyPlane::CompleteReturn() {
    returning = false;
    engine::Destroy(node());
    if (plane) plane->OnCompleteReturn();
    if (!Utils::IsGuideDone()) {
        Utils::SetReturnedPlane();
        HangarSeams::Of(*this).Guide().Hide();
        // From now on the hangar's own hints take over.
        HangarSeams::Of(*this).Guide().RestartHints();
        if (HomeController::Ins) HomeController::Ins->CheckAutoMerge();
    }
}

void FlyPlane::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!getStart || !other || !other->CompareTag(GOAL_TAG)) return;
    // Cleared before paying, so a second contact in the same lap pays nothing; FlyARound sets it
    // again.
    getStart = false;
    if (plane) plane->FinishRound();
}

}  // namespace game
