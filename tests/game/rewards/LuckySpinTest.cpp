#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AutoMerge.h"
#include "game/rewards/LuckySpinDialog.h"
#include "tests/game/rewards/DailyFixture.h"

using dailytest::DailyFixture;
using game::CurrencyController;
using game::LuckySpinDialog;
using game::SpinPrize;
using game::Utils;

namespace {

std::vector<SpinPrize> Table(const char* json) {
    return LuckySpinDialog::ReadTable(framework::JToken::Parse(json));
}

class LuckySpinTest : public DailyFixture {
protected:
    // The packaged wheel with every weight on one sector.
    void OnlySector(int sector, const std::string& prize) {
        std::string rows;
        for (int i = 0; i < 6; ++i) {
            if (i) rows += ",";
            rows += i == sector ? prize : R"({"itemId":1,"amount":1,"randomV":0})";
        }
        PatchConfig("LuckySpin", "[" + rows + "]");
    }
    LuckySpinDialog* Open() {
        Home()->seams().Dialogs().ShowLuckySpin();
        Frames(1);
        return Find<LuckySpinDialog>();
    }
};

TEST(LuckySpinDraw, RunningRangesOfTheWeights) {
    auto prizes = Table(R"([{"randomV":10},{"randomV":20},{"randomV":30},{"randomV":40},{"randomV":0},{}])");
    std::array<int, 6> hits{};
    for (int r = 0; r < 100; ++r) {
        int s = LuckySpinDialog::SectorOf(prizes, r);
        ASSERT_GE(s, 0) << r;
        ++hits[s];
        if (r < 10)
            EXPECT_EQ(s, 0) << r;
        else if (r < 30)
            EXPECT_EQ(s, 1) << r;
        else if (r < 60)
            EXPECT_EQ(s, 2) << r;
        else
            EXPECT_EQ(s, 3) << r;
    }
    EXPECT_EQ(hits, (std::array<int, 6>{10, 20, 30, 40, 0, 0}));
    EXPECT_FLOAT_EQ(LuckySpinDialog::FinalAngle(2), -1950.0f);
}

TEST(LuckySpinDraw, SeededDrawsFollowThePackagedWeightsAndRepeat) {
    auto prizes = Table(R"([{"itemId":1,"amount":20,"randomV":25},{"itemId":0,"amount":300,"randomV":20},
        {"itemId":1,"amount":50,"randomV":15},{"itemId":2,"randomV":15},{"itemId":1,"amount":200,"randomV":5},
        {"itemId":0,"amount":600,"randomV":20}])");
    const int N = 100000;
    engine::Random rng(77);
    std::array<int, 6> hits{};
    std::vector<int> first;
    for (int i = 0; i < N; ++i) {
        int s = LuckySpinDialog::Draw(prizes, rng);
        ASSERT_GE(s, 0);
        ++hits[s];
        if (i < 50) first.push_back(s);
    }
    for (int s = 0; s < 6; ++s) EXPECT_NEAR(100.0 * hits[s] / N, prizes[s].weight, 1.0) << "sector " << s;
    engine::Random again(77);
    for (int s : first) EXPECT_EQ(LuckySpinDialog::Draw(prizes, again), s);
}

// Bad weights: a negative one counts as 0; a table that does not add up to 100 draws each sector
// by its share of the sum (so every paid spin lands on a prize); all zero draws nothing.
TEST(LuckySpinDraw, BadWeightsReadSoundly) {
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view t) {
        if (l == engine::LogLevel::Error) errors.emplace_back(t);
    });
    auto negative = Table(R"([{"randomV":-50},{"randomV":150},{"randomV":0}])");
    EXPECT_EQ(negative[0].weight, 0);
    EXPECT_EQ(LuckySpinDialog::TotalWeight(negative), 150);
    auto half = Table(R"([{"randomV":25},{"randomV":25}])");
    auto zero = Table(R"([{"randomV":0},{"randomV":0}])");
    auto seven = Table(R"([{"randomV":50},{"randomV":50},{},{},{},{},{"randomV":100}])");
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 5u);  // negative and its sum, the sums of half and zero, the length of seven
    EXPECT_EQ(seven.size(), 6u);
    engine::Random rng(5);
    std::array<int, 3> hits{};
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(LuckySpinDialog::Draw(negative, rng), 1);
        int s = LuckySpinDialog::Draw(half, rng);
        ASSERT_TRUE(s == 0 || s == 1);
        ++hits[s];
        ASSERT_EQ(LuckySpinDialog::Draw(zero, rng), -1);
    }
    EXPECT_NEAR(hits[0] / 20000.0, 0.5, 0.02);
}

TEST_F(LuckySpinTest, FiftyDiamondsSpinFortyNineDoNot) {
    StartDaily();
    LuckySpinDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->costText->text, "50");
    EXPECT_EQ(Events("打开窗口").back().at("类型"), "幸运转盘");
    CurrencyController::SetRuby(49);
    dialog->spinBtn->Click();
    EXPECT_FALSE(dialog->IsSpinning());
    EXPECT_EQ(CurrencyController::GetRuby(), 49);
    EXPECT_EQ(toasts.back(), framework::LocalizedUtil::t("NoEnoughDiamonds"));
    CurrencyController::SetRuby(50);
    dialog->spinBtn->Click();
    EXPECT_TRUE(dialog->IsSpinning());
    EXPECT_EQ(CurrencyController::GetRuby(), 0);
    EXPECT_EQ(Events("幸运转盘").back().at("消耗"), "钻石");
}

TEST_F(LuckySpinTest, WheelTurnsFourSecondsLandsOnTheSectorAndPaysDiamonds) {
    OnlySector(2, R"({"itemId":1,"amount":50,"randomV":100})");
    StartDaily();
    LuckySpinDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rewardTexts[2]->text, "+50");
    CurrencyController::SetRuby(60);
    dialog->spinBtn->Click();
    ASSERT_TRUE(dialog->IsSpinning());
    EXPECT_EQ(dialog->CurrentIndex(), 2);
    EXPECT_FLOAT_EQ(dialog->FinalTarget(), -1950.0f);
    Advance(2.0f);
    float mid = dialog->circle->localRotation();
    EXPECT_LT(mid, -500.0f);
    EXPECT_GT(mid, -1450.0f);
    // Spin and close do nothing while it turns.
    dialog->spinBtn->Click();
    dialog->closeBtn->Click();
    Frames(1);
    EXPECT_EQ(Find<LuckySpinDialog>(), dialog);
    EXPECT_EQ(CurrencyController::GetRuby(), 10);
    Advance(2.1f);
    EXPECT_FALSE(dialog->IsSpinning());
    EXPECT_FLOAT_EQ(dialog->circle->localRotation(), -1950.0f);
    EXPECT_FLOAT_EQ(dialog->StartAngle(), -150.0f);
    EXPECT_EQ(CurrencyController::GetRuby(), 60);
    EXPECT_EQ(toasts.back(), framework::LocalizedUtil::t("GotDiamondsByFree", 50));
    EXPECT_EQ(LuckySpinDialog::Last().sector, 2);
    EXPECT_EQ(LuckySpinDialog::Last().prize, "ruby+50");
    dialog->closeBtn->Click();
    Frames(1);
    EXPECT_EQ(Find<LuckySpinDialog>(), nullptr);
}

TEST_F(LuckySpinTest, VideoSpinPaysSpeedX2OnTheExtensionRule) {
    OnlySector(1, R"({"itemId":0,"amount":300,"randomV":100})");
    At(3, 12);
    StartDaily();
    Utils::SetSpeedX2Time(Local(3, 12) + 100);  // 100 s left
    LuckySpinDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rewardTexts[1]->text, "300s");
    int32_t rubies = CurrencyController::GetRuby();
    dialog->adBtn->Click();
    EXPECT_EQ(Events("幸运转盘").back().at("消耗"), "视频");
    EXPECT_FALSE(dialog->IsSpinning());
    AnswerVideo(false);
    EXPECT_FALSE(dialog->IsSpinning());
    dialog->adBtn->Click();
    AnswerVideo(true);
    ASSERT_TRUE(dialog->IsSpinning());
    Advance(4.1f);
    EXPECT_EQ(Utils::GetSpeedX2Time(), engine::SystemClock::Now() + 400);
    EXPECT_EQ(CurrencyController::GetRuby(), rubies);
    EXPECT_EQ(toasts.back(), framework::LocalizedUtil::t("GotSpeedX2", 300));
    // Over: the next grant starts from now.
    Utils::SetSpeedX2Time(engine::SystemClock::Now() - 50);
    LuckySpinDialog::PayPrize(dialog->Prizes()[1]);
    EXPECT_EQ(Utils::GetSpeedX2Time(), engine::SystemClock::Now() + 300);
}

TEST_F(LuckySpinTest, AutoMergePrizeStartsTheBoosterUnlessItRuns) {
    OnlySector(3, R"({"itemId":2,"randomV":100})");
    StartDaily();
    ASSERT_NE(game::AutoMerge::Ins, nullptr);
    LuckySpinDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rewardTexts[3]->text, framework::LocalizedUtil::t("MainBaseDialog_Auto"));
    CurrencyController::SetRuby(100);
    int64_t x2 = Utils::GetSpeedX2Time();
    dialog->spinBtn->Click();
    Advance(4.1f);
    EXPECT_EQ(toasts.back(), framework::LocalizedUtil::t("AutoOpen"));
    EXPECT_EQ(CurrencyController::GetRuby(), 50);
    EXPECT_EQ(Utils::GetSpeedX2Time(), x2);
    EXPECT_EQ(LuckySpinDialog::Last().prize, "autoMerge");
    ASSERT_TRUE(game::AutoMerge::Ins->IsRunning());
    EXPECT_EQ(game::AutoMerge::Ins->SurplusTime(), 180);
    // A second one while it runs is ignored: the end stays where it was.
    engine::SystemClock::Advance(30);
    dialog->spinBtn->Click();
    Advance(4.1f);
    EXPECT_EQ(toasts.back(), framework::LocalizedUtil::t("AutoOpen"));
    EXPECT_EQ(CurrencyController::GetRuby(), 0);
    EXPECT_TRUE(game::AutoMerge::Ins->IsRunning());
    EXPECT_EQ(game::AutoMerge::Ins->SurplusTime(), 150);  // the manual wall clock moved 30 s
}

TEST_F(LuckySpinTest, AllZeroTableChargesNothing) {
    PatchConfig("LuckySpin", R"([{"itemId":1,"amount":5,"randomV":0}])");
    StartDaily();
    LuckySpinDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CurrencyController::SetRuby(80);
    dialog->spinBtn->Click();
    dialog->adBtn->Click();
    EXPECT_FALSE(dialog->IsSpinning());
    EXPECT_EQ(CurrencyController::GetRuby(), 80);
    EXPECT_TRUE(rec.videos.empty());
    EXPECT_EQ(toasts.back(), "配置文件错误");
}

}  // namespace
