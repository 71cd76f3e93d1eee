#include "game/rewards/BoosterHelp.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/rewards/DialogStack.h"

namespace game {

void BoosterHelp::DeclareFields(engine::FieldBinder& b) {
    b.Bind("finger", finger);
    b.Bind("target", target);
    b.Bind("block", block);
}

void BoosterHelp::Awake() {
    engine::BindClick(target, this, &BoosterHelp::OnTarget);
    engine::BindClick(block, this, &BoosterHelp::Dismiss);
}

void BoosterHelp::OnUIShow(const framework::UIArgs&) {
    ShownFlag() = true;
    if (!finger) return;
    engine::Tween::KillTweensOf(finger.Get());
    finger->SetLocalScale(1.0f);
    engine::Tween::Scale(finger.Get(), engine::Vector3{0.8f, 0.8f, 0.0f}, 0.2f)
        .Loops(-1, engine::LoopType::Yoyo);
}

void BoosterHelp::OnUIClose() {
    ShownFlag() = false;
}

void BoosterHelp::OnDestroy() {
    ShownFlag() = false;
}

void BoosterHelp::Open(const char* who, const char* resource, std::weak_ptr<framework::UIGroup>& slot) {
    slot = DialogStack::Open(who, {resource});
}

bool BoosterHelp::IsOpen(const std::weak_ptr<framework::UIGroup>& slot) {
    return DialogStack::IsOpen(slot);
}

void BoosterHelp::CloseGroup(std::weak_ptr<framework::UIGroup>& slot) {
    DialogStack::Close(slot);
    slot.reset();
}

}  // namespace game
