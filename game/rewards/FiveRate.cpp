#include "game/rewards/FiveRate.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Timer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/HomeController.h"
#include "game/rewards/DialogStack.h"

namespace game {

void FiveRate::Show(std::function<void()> fin) {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[FiveRate] no menu module to show the dialog on");
        if (fin) fin();
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE}, framework::MakeUIArgs(std::move(fin)));
}

void FiveRate::DeclareFields(engine::FieldBinder& b) {
    b.Bind("icon", icon);
    b.Bind("p500", p500);
}

bool FiveRate::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &FiveRate::OnUIShowArgs, args);
}

void FiveRate::OnUIShowArgs(std::function<void()> fin) {
    _fin = std::move(fin);
    if (!icon) {
        Done();
        return;
    }
    engine::Vector3 scale = icon->localScale();
    icon->SetLocalScale(scale * 0.5f);
    engine::Tween::Scale(icon.Get(), scale, POP_TIME).SetEase(engine::Ease::OutBack);
    if (p500) {
        engine::Vector3 at = p500->localPosition();
        p500->SetLocalPosition({500.0f, at.y, at.z});
        engine::Tween::LocalMove(p500.Get(), at, POP_TIME).SetEase(engine::Ease::OutBack);
    }
    engine::Ref<FiveRate> self(this);
    engine::Timer::Schedule(this, POP_TIME + HOLD_TIME, [self] {
        if (self) self->Fly();
    }).Detach();
}

void FiveRate::Fly() {
    if (p500) p500->SetParent(icon.Get(), true);
    HomeController* home = HomeController::Ins;
    engine::Vector3 to =
        home && home->earningPerSecTxt ? home->earningPerSecTxt->node()->position() : icon->position();
    engine::Tween::Move(icon.Get(), to, FLY_TIME).SetEase(engine::Ease::InBack);
    engine::Ref<FiveRate> self(this);
    engine::Tween::Scale(icon.Get(), 0.2f, FLY_TIME).SetEase(engine::Ease::InCubic).OnComplete([self] {
        if (!self) return;
        DialogStack::CloseHolding(self->node());
    });
}

void FiveRate::OnUIClose() {
    Done();
}

void FiveRate::Done() {
    auto fin = std::move(_fin);
    _fin = nullptr;
    if (fin) fin();
}

}  // namespace game
