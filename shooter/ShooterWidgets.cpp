#include "shooter/ShooterWidgets.h"

#include <any>

#include "client/EventManager.h"
#include "engine/core/Node.h"
#include "engine/time/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioSource.h"
#include "shooter/WeaponController.h"
#include "shooter/Weapons.h"

namespace shooter {

void UITopScore::DeclareFields(engine::FieldBinder& b) {
    b.Bind("scoreText", scoreText);
}

void UITopScore::Start() {
    client::EventManager::playScoreChanged().Register(
        client::EventListener(this, &UITopScore::ReflashScoreUI));
}

void UITopScore::OnDestroy() {
    client::EventManager::playScoreChanged().Remove(client::EventListener(this, &UITopScore::ReflashScoreUI));
}

void UITopScore::ReflashScoreUI(client::ClientEvent&, const client::EventArgs& args) {
    if (args.empty() || !scoreText) return;
    if (const int* score = std::any_cast<int>(&args[0])) scoreText->text = "Score:" + std::to_string(*score);
}

void Explosion::DeclareFields(engine::FieldBinder& b) {
    b.Value("life", life);
}

void Explosion::Start() {
    if (auto* sound = GetComponent<framework::AudioSource>()) sound->Play();
    engine::Timer::Schedule(this, life, [this] { engine::Destroy(node()); }).Detach();
}

void WeaponButtons::DeclareFields(engine::FieldBinder& b) {
    b.Bind("promote", promote);
    b.Bind("reduce", reduce);
    b.Bind("switchType", switchType);
}

void WeaponButtons::Awake() {
    if (promote)
        promote->onClick.AddListener([] {
            if (WeaponController::Ins) WeaponController::Ins->PromoteWeapon(1);
        });
    if (reduce)
        reduce->onClick.AddListener([] {
            if (WeaponController::Ins) WeaponController::Ins->ReduceWeapon(1);
        });
    if (switchType)
        switchType->onClick.AddListener([] {
            WeaponController* wc = WeaponController::Ins;
            Weapon* w = wc ? wc->usingWeapon.Get() : nullptr;
            if (!w) return;
            WeaponType next = w->weaponType == WeaponType::Line    ? WeaponType::Laser
                              : w->weaponType == WeaponType::Laser ? WeaponType::Trace
                                                                   : WeaponType::Line;
            wc->SwitchWeapon(next);
        });
}

}  // namespace shooter
