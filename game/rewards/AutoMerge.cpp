#include "game/rewards/AutoMerge.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/Plane.h"
#include "game/hangar/TimeUtil.h"
#include "game/rewards/AutoMergeHelp.h"
#include "game/rewards/RewardConfig.h"

namespace game {

void AutoMerge::DeclareFields(engine::FieldBinder& b) {
    b.Bind("timeText", timeText);
    b.Bind("text", text);
}

void AutoMerge::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        engine::BindClick(button, this, &AutoMerge::OpenBuyDialog);
}

void AutoMerge::Start() {
    _autoMergeTime = RewardConfig::ReadAesTime(KEY);
    int64_t now = TimeUtil::Timestamp();
    if (_autoMergeTime > now) {
        int64_t left = _autoMergeTime - now;
        // No grant is longer than AutoMergeTime: more left means the clock went back.
        if (left > AutoMergeTime) {
            engine::Log::Warning("[AutoMerge] the stored end is " + std::to_string(left) +
                                 " s ahead; resuming " + std::to_string(AutoMergeTime) + " s");
            left = AutoMergeTime;
        }
        AddMergeTime(left);
    }
    Check();
}

int64_t AutoMerge::SurplusTime() const {
    if (!_isAutoMerge) return 0;
    int64_t left = _autoMergeTime - TimeUtil::Timestamp();
    return left > 0 ? left : 0;
}

void AutoMerge::AddMergeTime(int64_t seconds) {
    if (_isAutoMerge || seconds <= 0) return;
    _isAutoMerge = true;
    if (HomeController* home = HomeController::Ins) {
        home->PauseTip = true;
        if (home->fingerTip) home->fingerTip->SetActive(false);
    }
    _autoMergeTime = TimeUtil::Timestamp() + seconds;
    framework::PlayerPrefsAES::SetLong(KEY, _autoMergeTime);
    engine::Ref<AutoMerge> self(this);
    _stopTimer = engine::Timer::ScheduleRealtime(this, static_cast<float>(seconds), [self] {
        if (self) self->StopAutoMerge();
    });
    _mergeLoop = StartRoutine(MergeLoop());
    Check();
}

void AutoMerge::StopAutoMerge() {
    if (!_isAutoMerge) return;
    _isAutoMerge = false;
    _stopTimer.Stop();
    StopRoutine(_mergeLoop);
    if (HomeController* home = HomeController::Ins) {
        home->PauseTip = false;
        home->seams().Guide().RestartHints();
    }
    Check();
}

engine::Routine AutoMerge::MergeLoop() {
    for (;;) {
        if (ParkingManager* parking = ParkingManager::Ins) {
            std::vector<Plane*> pairs = parking->GetAllMergePlane();
            for (size_t i = 0; i + 1 < pairs.size(); i += 2) pairs[i]->Merge(pairs[i + 1], true);
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

void AutoMerge::OpenBuyDialog() {
    if (AutoMergeHelp::IsShow) AutoMergeHelp::Close();
    HangarSeams& seams = HangarSeams::Of(*this);
    if (seams.Guide().Step() > 0) return;
    if (_isAutoMerge) {
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("AutoOpen"));
        return;
    }
    seams.Dialogs().ShowAutoMergeDialog();
}

void AutoMerge::ShowLeft(int64_t left) {
    if (timeText) {
        timeText->node()->SetActive(left > 0);
        if (left > 0) timeText->text = TimeUtil::FormatCountdown(left);
    }
    if (text) text->SetActive(left <= 0);
}

void AutoMerge::Check() {
    int64_t left = SurplusTime();
    ShowLeft(left);
    StopRoutine(_countdown);
    if (left > 0 && node()->activeInHierarchy()) _countdown = StartRoutine(Countdown());
}

engine::Routine AutoMerge::Countdown() {
    for (;;) {
        co_await engine::WaitForSeconds(1.0f);
        int64_t left = SurplusTime();
        if (left < 1) {
            ShowLeft(0);
            co_return;
        }
        ShowLeft(left);
    }
}

}  // namespace game
