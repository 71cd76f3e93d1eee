#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/json/JToken.h"
#include "framework/ui/SingleUiBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
class Random;
class Text;
}  // namespace engine

namespace game {

// One sector of the wheel: what it pays and its weight.
struct SpinPrize {
    enum Kind { SpeedX2 = 0, Ruby = 1, AutoMerge = 2 };
    int itemId = 0;
    int amount = 0;
    int weight = 0;
    Kind kind() const { return itemId == 0 ? SpeedX2 : itemId == 1 ? Ruby : AutoMerge; }
};

// A finished spin: its sector and what it paid ("ruby+20", "speedX2+300", "autoMerge").
struct LastSpin {
    int sector = -1;
    std::string prize;
};

// The prize wheel: six sectors from "LuckySpin", a spin for 50 diamonds or one video, four seconds
// of turning that land on the drawn sector, then its prize.
class LuckySpinDialog : public framework::SingleUiBehaviour<LuckySpinDialog> {
public:
    static constexpr const char* RESOURCE = "UI/LuckySpinDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr float maxLerpRotationTime = 4.0f;
    static constexpr int32_t TurnCost = 50;
    static constexpr int TurnNum = 5;
    static constexpr int SECTORS = 6;
    static constexpr std::array<float, SECTORS> _sectorsAngles{30, 90, 150, 210, 270, 330};
    static constexpr int64_t AUTO_MERGE_SECONDS = 180;

    engine::Ref<engine::Node> circle;
    std::vector<engine::Ref<engine::Text>> rewardTexts;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Button> spinBtn;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Button> closeBtn;

    // Opens the wheel over the hangar unless it is open.
    static void Show();

    // The prize table of "LuckySpin": at most six sectors; a negative weight counts as 0. Problems
    // are logged once each.
    static std::vector<SpinPrize> ReadTable(const framework::JTokenPtr& table);
    // The drawn sector: r uniform in 0..(sum of weights)-1 from rng, then the sector whose running
    // range holds r. A table that sums to 100 draws exactly as r in 0..99. -1 when no weight is
    // positive.
    static int Draw(const std::vector<SpinPrize>& prizes, engine::Random& rng);
    // The sector whose running range of weights holds r; -1 when none does.
    static int SectorOf(const std::vector<SpinPrize>& prizes, int r);
    // Sum of the weights (each capped at 1,000,000).
    static int TotalWeight(const std::vector<SpinPrize>& prizes);
    // Pays a prize: diamonds, speed x2 seconds on the end time (extension rule) or an auto merge,
    // each with its toast.
    static void PayPrize(const SpinPrize& prize);
    // Target angle of a spin landing on sector: -(stop angle + 360 * TurnNum).
    static float FinalAngle(int sector) { return -(_sectorsAngles[sector] + 360.0f * TurnNum); }

    // Spin for 50 diamonds; ignored while spinning; too few diamonds shows "NoEnoughDiamonds".
    void Click();
    // Spin for a video; ignored while spinning.
    void AdClick();
    // Closes the dialog unless a spin is running.
    void CloseClick();

    bool IsSpinning() const { return _isStarted; }
    int CurrentIndex() const { return _currentIndex; }
    float StartAngle() const { return _startAngle; }
    float FinalTarget() const { return _finalAngle; }
    const std::vector<SpinPrize>& Prizes() const { return _prizes; }

    // The last finished spin of any wheel in this process, for the driver.
    static const LastSpin& Last();
    static void RecordLast(LastSpin spin);
    static void ResetLast();

    void OnUIShow(const framework::UIArgs& args) override;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Update() override;
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }

private:
    void TurnWheel();
    void EndSpin();
    bool HasPrize() const;

    std::vector<SpinPrize> _prizes;
    bool _isStarted = false;
    float _finalAngle = 0.0f;
    float _startAngle = 0.0f;
    float _currentLerpRotationTime = 0.0f;
    int _currentIndex = -1;
};

}  // namespace game
