#include "game/rewards/SpeedX2Dialog.h"

#include <algorithm>

#include "client/analytics/StatEvent.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/TimeUtil.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DialogStack.h"

namespace game {

void SpeedX2Dialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("adBtn", adBtn);
    b.Bind("freeBtn", freeBtn);
    b.Bind("clickHelp", clickHelp);
    b.Bind("timer", timer);
    b.Bind("progress", progress);
    b.Bind("pointer", pointer);
    b.Bind("closeBtn", closeBtn);
}

void SpeedX2Dialog::Show() {
    if (Ins && DialogStack::IsOpen(_group)) return;
    _group = DialogStack::Open("SpeedX2Dialog", {BACKDROP, RESOURCE});
}

void SpeedX2Dialog::Awake() {
    Ins = this;
    engine::BindClick(freeBtn, this, &SpeedX2Dialog::FreeClick);
    engine::BindClick(adBtn, this, &SpeedX2Dialog::AdClick);
    engine::BindClick(closeBtn, this, &SpeedX2Dialog::Close);
}

void SpeedX2Dialog::ResetStatics() {
    Ins = nullptr;
    _group.reset();
}

void SpeedX2Dialog::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void SpeedX2Dialog::Close() {
    DialogStack::CloseHolding(node());
}

void SpeedX2Dialog::OnUIShow(const framework::UIArgs&) {
    if (Utils::IsSpeedX2()) {
        UpdateTime(Utils::X2SurplusTime(), true);
        RestartCountdown();
    }
    _isFirst = !GameData::SpeedX2Help();
    if (freeBtn) freeBtn->node()->SetActive(_isFirst);
    if (adBtn) adBtn->node()->SetActive(!_isFirst);
    if (clickHelp) clickHelp->SetActive(false);
    if (_isFirst) {
        // Closing without the free boost forfeits it.
        GameData::SetSpeedX2Help(true);
        StartRoutine(ShowClickHelp());
    }
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::OpenWindow.id(), {{"类型", "速度x2"}});
}

engine::Routine SpeedX2Dialog::ShowClickHelp() {
    co_await engine::WaitForSeconds(0.5f);
    if (clickHelp) clickHelp->SetActive(true);
}

void SpeedX2Dialog::UpdateTime(int64_t time, bool slow) {
    if (timer) timer->text = TimeUtil::FormatCountdown(time);
    float fill = std::min(1.0f, static_cast<float>(time) / FULL_SECONDS);
    if (progress)
        if (auto* rt = progress->GetComponent<engine::RectTransform>())
            rt->SetSizeDelta({fill * PROGRESS_WIDTH, PROGRESS_HEIGHT});
    if (_pointerRotation.IsActive()) _pointerRotation.Kill();
    if (pointer)
        _pointerRotation = engine::Tween::Rotate(pointer.Get(), 90.0f - 180.0f * fill, slow ? 1.0f : 0.2f);
}

void SpeedX2Dialog::RestartCountdown() {
    // Every countdown reads the same clock: one running is enough.
    StopRoutine(_countdown);
    _countdown = StartRoutine(Countdown());
}

engine::Routine SpeedX2Dialog::Countdown() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0f);
        int64_t left = Utils::X2SurplusTime();
        if (left < 0) {
            UpdateTime(0, false);
            co_return;
        }
        UpdateTime(left, false);
    }
}

void SpeedX2Dialog::FreeClick() {
    Complete(true);
    HangarSeams::Current().Analytics().Event(client::StatEvent::DoubleFire.id(), {{"开启类型", "首次免费"}});
}

void SpeedX2Dialog::AdClick() {
    engine::Ref<SpeedX2Dialog> self(this);
    Utils::ShowVideo([self] {
        // A video that ends after the dialog closed still pays the boost.
        if (self)
            self->Complete(false);
        else
            Grant();
    });
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::DoubleFire.id(), {{"开启类型", "观看视频"}});
}

int64_t SpeedX2Dialog::Grant() {
    // The time still left is kept (whole seconds, never negative); the boost goes on after it.
    int64_t before = static_cast<int64_t>(std::max(0.0f, static_cast<float>(Utils::X2SurplusTime())));
    Utils::SetSpeedX2Time(before + TimeUtil::Timestamp() + BuyTime);
    return before;
}

void SpeedX2Dialog::Complete(bool free) {
    int64_t before = Grant();
    UpdateTime(Utils::X2SurplusTime(), true);
    RestartCountdown();
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::Diamond.id(), {{"消耗途径", "开启加速"}});
    if (before == 0 || free) {
        Close();
        if (HomeController::Ins) HomeController::Ins->SpeedAnimation();
    }
}

}  // namespace game
