#include "game/rewards/LuckySpinDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/TimeUtil.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AutoMerge.h"

namespace game {

namespace {

LastSpin g_last;

const engine::ProcessState::Registration kLastSpinReset("game::LuckySpinDialog last spin",
                                                        [] { LuckySpinDialog::ResetLast(); });

// Caps a weight so six of them never overflow the sum.
constexpr int MAX_WEIGHT = 1000000;

HangarSeams& Seams() {
    return HangarSeams::Current();
}

std::string PrizeText(const SpinPrize& p) {
    switch (p.kind()) {
        case SpinPrize::Ruby:
            return "ruby+" + std::to_string(p.amount);
        case SpinPrize::SpeedX2:
            return "speedX2+" + std::to_string(p.amount);
        case SpinPrize::AutoMerge:
            break;
    }
    return "autoMerge";
}

}  // namespace

const LastSpin& LuckySpinDialog::Last() {
    return g_last;
}

void LuckySpinDialog::RecordLast(LastSpin spin) {
    g_last = std::move(spin);
}

void LuckySpinDialog::ResetLast() {
    g_last = LastSpin{};
}

void LuckySpinDialog::Show() {
    if (Ins) return;
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[LuckySpinDialog] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

std::vector<SpinPrize> LuckySpinDialog::ReadTable(const framework::JTokenPtr& table) {
    std::vector<SpinPrize> prizes;
    framework::JArrayPtr rows = table ? table->GetArray() : nullptr;
    if (!rows) {
        engine::Log::Error("LuckySpin is missing or not an array; the wheel has no prizes");
        return prizes;
    }
    if (rows->Count() > SECTORS)
        engine::Log::Error("LuckySpin has " + std::to_string(rows->Count()) +
                           " entries; the wheel uses the first " + std::to_string(SECTORS));
    for (int i = 0; i < std::min(rows->Count(), SECTORS); ++i) {
        framework::JObjectPtr row = (*rows)[i]->OptObject();
        SpinPrize p;
        p.itemId = (*row)["itemId"]->OptInt(0);
        p.amount = (*row)["amount"]->OptInt(0);
        p.weight = (*row)["randomV"]->OptInt(0);
        if (p.weight < 0) {
            engine::Log::Error("LuckySpin entry " + std::to_string(i) +
                               " has a negative weight; it is never drawn");
            p.weight = 0;
        }
        if (p.amount < 0 && p.kind() != SpinPrize::AutoMerge) {
            engine::Log::Error("LuckySpin entry " + std::to_string(i) + " has a negative amount; it pays 0");
            p.amount = 0;
        }
        prizes.push_back(p);
    }
    int sum = TotalWeight(prizes);
    if (sum != 100)
        engine::Log::Error("LuckySpin weights add up to " + std::to_string(sum) +
                           ", not 100; chances are each weight over their sum");
    return prizes;
}

int LuckySpinDialog::TotalWeight(const std::vector<SpinPrize>& prizes) {
    int total = 0;
    for (const SpinPrize& p : prizes) total += std::clamp(p.weight, 0, MAX_WEIGHT);
    return total;
}

int LuckySpinDialog::SectorOf(const std::vector<SpinPrize>& prizes, int r) {
    int s = 0;
    for (int i = 0; i < static_cast<int>(prizes.size()); ++i) {
        int w = std::clamp(prizes[i].weight, 0, MAX_WEIGHT);
        if (s <= r && r < s + w) return i;
        s += w;
    }
    return -1;
}

int LuckySpinDialog::Draw(const std::vector<SpinPrize>& prizes, engine::Random& rng) {
    int total = TotalWeight(prizes);
    if (total <= 0) return -1;
    return SectorOf(prizes, rng.NextRange(0, total));
}

void LuckySpinDialog::PayPrize(const SpinPrize& prize) {
    switch (prize.kind()) {
        case SpinPrize::Ruby:
            CurrencyController::ChangeRuby(prize.amount);
            Seams().Presentation().ShowToast(framework::LocalizedUtil::t("GotDiamondsByFree", prize.amount));
            break;
        case SpinPrize::SpeedX2: {
            int64_t now = TimeUtil::Timestamp();
            Utils::SetSpeedX2Time(std::max<int64_t>(0, Utils::X2SurplusTime()) + prize.amount + now);
            Seams().Presentation().ShowToast(framework::LocalizedUtil::t("GotSpeedX2", prize.amount));
            break;
        }
        case SpinPrize::AutoMerge:
            // Ignored by the booster while an auto merge runs; the toast shows either way.
            if (game::AutoMerge::Ins)
                game::AutoMerge::Ins->AddMergeTime(AUTO_MERGE_SECONDS);
            else
                engine::Log::Warning(
                    "[LuckySpinDialog] no auto merge on this screen; the prize grants nothing");
            Seams().Presentation().ShowToast(framework::LocalizedUtil::t("AutoOpen"));
            break;
    }
}

void LuckySpinDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("circle", circle);
    b.Bind("rewardTexts", rewardTexts);
    b.Bind("costText", costText);
    b.Bind("spinBtn", spinBtn);
    b.Bind("adBtn", adBtn);
    b.Bind("closeBtn", closeBtn);
}

void LuckySpinDialog::Awake() {
    engine::BindClick(spinBtn, this, &LuckySpinDialog::Click);
    engine::BindClick(adBtn, this, &LuckySpinDialog::AdClick);
    engine::BindClick(closeBtn, this, &LuckySpinDialog::CloseClick);
}

void LuckySpinDialog::OnUIShow(const framework::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    _prizes = ReadTable(GameData::GetConfig("LuckySpin"));
    _isStarted = false;
    _startAngle = 0.0f;
    if (circle) circle->SetLocalRotation(0.0f);
    for (int i = 0; i < static_cast<int>(rewardTexts.size()); ++i) {
        if (!rewardTexts[i]) continue;
        std::string text;
        if (i < static_cast<int>(_prizes.size())) {
            const SpinPrize& p = _prizes[i];
            if (p.kind() == SpinPrize::Ruby)
                text = "+" + std::to_string(p.amount);
            else if (p.kind() == SpinPrize::SpeedX2)
                text = std::to_string(p.amount) + "s";
            else
                text = framework::LocalizedUtil::t("MainBaseDialog_Auto");
        }
        rewardTexts[i]->text = text;
    }
    if (costText) costText->text = std::to_string(TurnCost);
    HangarSeams::Of(*this).Analytics().Event("打开窗口", {{"类型", "幸运转盘"}});
}

bool LuckySpinDialog::HasPrize() const {
    for (const SpinPrize& p : _prizes)
        if (p.weight > 0) return true;
    return false;
}

void LuckySpinDialog::Click() {
    if (_isStarted) return;
    // A table that can pay nothing takes nothing.
    if (!HasPrize()) {
        Seams().Presentation().ShowToast("配置文件错误");
        return;
    }
    if (CurrencyController::GetRuby() < TurnCost) {
        Seams().Presentation().ShowToast(framework::LocalizedUtil::t("NoEnoughDiamonds"));
        return;
    }
    CurrencyController::ChangeRuby(-TurnCost);
    TurnWheel();
    HangarSeams::Of(*this).Analytics().Event("幸运转盘", {{"消耗", "钻石"}});
}

void LuckySpinDialog::AdClick() {
    if (_isStarted) return;
    if (!HasPrize()) {
        Seams().Presentation().ShowToast("配置文件错误");
        return;
    }
    HangarSeams::Of(*this).Analytics().Event("幸运转盘", {{"消耗", "视频"}});
    engine::Ref<LuckySpinDialog> self(this);
    Utils::ShowVideo([self] {
        if (self && !self->_isStarted) self->TurnWheel();
    });
}

void LuckySpinDialog::CloseClick() {
    if (_isStarted) return;
    if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
}

void LuckySpinDialog::TurnWheel() {
    _currentLerpRotationTime = 0.0f;
    int sector = Draw(_prizes, engine::Random::Shared());
    if (sector < 0 || sector >= SECTORS) {
        Seams().Presentation().ShowToast("配置文件错误");
        return;
    }
    _currentIndex = sector;
    _finalAngle = FinalAngle(sector);
    _isStarted = true;
}

void LuckySpinDialog::Update() {
    if (!_isStarted) return;
    _currentLerpRotationTime += engine::Time::deltaTime();
    if (_currentLerpRotationTime > maxLerpRotationTime) {
        EndSpin();
        return;
    }
    float x = _currentLerpRotationTime / maxLerpRotationTime;
    float e = x * x * x * (x * (6.0f * x - 15.0f) + 10.0f);
    e = std::clamp(e, 0.0f, 1.0f);
    if (circle) circle->SetLocalRotation(_startAngle + (_finalAngle - _startAngle) * e);
}

void LuckySpinDialog::EndSpin() {
    _isStarted = false;
    if (circle) circle->SetLocalRotation(_finalAngle);
    _startAngle = std::fmod(_finalAngle, 360.0f);
    const SpinPrize& prize = _prizes[_currentIndex];
    RecordLast(LastSpin{_currentIndex, PrizeText(prize)});
    PayPrize(prize);
}

}  // namespace game
