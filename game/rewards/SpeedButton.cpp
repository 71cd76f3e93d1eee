#include "game/rewards/SpeedButton.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/TimeUtil.h"
#include "game/hangar/Utils.h"
#include "game/rewards/SpeedX2Help.h"

namespace game {

void SpeedButton::DeclareFields(engine::FieldBinder& b) {
    b.Bind("timeText", timeText);
    b.Bind("text", text);
}

void SpeedButton::Awake() {
    engine::Ref<SpeedButton> self(this);
    _listener = Utils::AddSpeedX2Changed([self] {
        if (self) self->Check();
    });
    if (auto* button = GetComponent<engine::Button>()) engine::BindClick(button, this, &SpeedButton::OnClick);
}

void SpeedButton::Start() {
    Check();
}

void SpeedButton::OnDestroy() {
    Utils::RemoveSpeedX2Changed(_listener);
}

void SpeedButton::OnClick() {
    HangarSeams& seams = HangarSeams::Of(*this);
    if (seams.Guide().Step() > 0) return;
    if (SpeedX2Help::IsShow) SpeedX2Help::Close();
    seams.Dialogs().ShowSpeedX2Dialog();
}

void SpeedButton::ShowLeft(bool running, int64_t left) {
    if (timeText) {
        timeText->node()->SetActive(running);
        if (running) timeText->text = TimeUtil::FormatCountdown(left);
    }
    if (text) text->SetActive(!running);
}

void SpeedButton::Check() {
    int64_t left = Utils::X2SurplusTime();
    ShowLeft(left > 0, left);
    StopRoutine(_countdown);
    if (left > 0 && node()->activeInHierarchy()) _countdown = StartRoutine(Countdown());
}

engine::Routine SpeedButton::Countdown() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0f);
        int64_t left = Utils::X2SurplusTime();
        ShowLeft(left > 0, left);
        if (left <= 0) co_return;
    }
}

}  // namespace game
