// The offline-earnings dialog, opened by the hangar's offline check after time away.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CUtils.h"
#include "game/hangar/CurrencyController.h"
#include "game/rewards/OfflineEarning.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

using engine::decimal;
using game::CurrencyController;
using game::OfflineEarning;
using hangartest::D;

class OfflineEarningTest : public rewardstest::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // The tutorial is over.
        game::Utils::SetMergedPlane();
        game::Utils::SetRunnedPlane();
        game::Utils::SetReturnedPlane();
    }
    // The hangar with a runway earning `rate` coins per second, then the dialog for `away` seconds.
    OfflineEarning* Open(const char* rate, int away) {
        StartOnStack();
        Runway()->SetEarningPerSec(D(rate));
        coinsBefore = CurrencyController::GetTotalCoin();
        OfflineEarning::Show(away);
        Frames(1);
        return OnStack<OfflineEarning>();
    }
    decimal Gain() const { return CurrencyController::GetTotalCoin() - coinsBefore; }
    decimal coinsBefore;
};

TEST_F(OfflineEarningTest, TheBaseIsCreditedAtOnceAtTheReducedRateForAtMostTwoHours) {
    struct Case {
        const char* rate;
        int away;
        const char* base;  // the exact base amount
        const char* shown;
        const char* credited;
    } cases[] = {
        {"5", 61, "30.5", "31", "30"},
        {"5", 7200, "3600", "3.60K", "3600"},
        {"5", 36000, "3600", "3.60K", "3600"},
        {"123456", 3600, "44444160", "44.44M", "44444160"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + " s at " + c.rate);
        FreshEngine();
        OfflineEarning* d = Open(c.rate, c.away);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->value(), D(c.base));
        EXPECT_EQ(Text(d->valueTxt), c.shown);
        EXPECT_EQ(Text(d->rubyText), "10");
        EXPECT_EQ(Gain(), D(c.credited));
        EXPECT_TRUE(Home()->OfflineEarnShow);
        EXPECT_EQ(Events("离线奖励加倍", "离线次数", "1"), 1u);
        // Claiming closes it and credits nothing more.
        d->claimBtn->Click();
        Frames(1);
        EXPECT_EQ(OnStack<OfflineEarning>(), nullptr);
        EXPECT_FALSE(Home()->OfflineEarnShow);
        EXPECT_EQ(Gain(), D(c.credited));
        rec.events.clear();
    }
}

TEST_F(OfflineEarningTest, AVideoTriplesAndTheDialogClosesHalfASecondLater) {
    OfflineEarning* d = Open("5", 61);
    d->adBtn->Click();
    EXPECT_EQ(Events("离线奖励加倍", "视频领取", "1"), 1u);
    ASSERT_EQ(rec.videos, (std::vector<std::string>{"ADPlace_5"}));
    FinishVideo(true);
    // B = 30.5 then 2B = 61, each truncated when added.
    EXPECT_EQ(Gain(), D("91"));
    EXPECT_EQ(d->value(), D("61"));
    Advance(0.4f);
    EXPECT_NE(OnStack<OfflineEarning>(), nullptr);
    EXPECT_TRUE(rec.toasts.empty());
    Advance(0.2f);
    EXPECT_EQ(rec.toasts, (std::vector<std::string>{framework::LocalizedUtil::t("ThreeOfflineBonus")}));
    EXPECT_EQ(OnStack<OfflineEarning>(), nullptr);
    EXPECT_FALSE(Home()->OfflineEarnShow);
    EXPECT_EQ(Gain(), D("91"));
}

TEST_F(OfflineEarningTest, AVideoNotWatchedToTheEndKeepsTheDialogWithTheBase) {
    OfflineEarning* d = Open("5", 61);
    d->adBtn->Click();
    FinishVideo(false);
    Advance(1.0f);
    EXPECT_EQ(OnStack<OfflineEarning>(), d);
    EXPECT_EQ(Gain(), D("30"));
    EXPECT_EQ(rec.toasts, (std::vector<std::string>{framework::LocalizedUtil::t("Watch_Ad_Not_Complete")}));
}

TEST_F(OfflineEarningTest, TenDiamondsTripleAndLeaveNoneNineAreRefused) {
    CurrencyController::SetRuby(9);
    OfflineEarning* d = Open("5", 61);
    d->rubyBtn->Click();
    EXPECT_EQ(rec.toasts, (std::vector<std::string>{framework::LocalizedUtil::t("NoEnoughDiamonds")}));
    EXPECT_EQ(CurrencyController::GetRuby(), 9);
    EXPECT_EQ(Gain(), D("30"));
    EXPECT_NE(OnStack<OfflineEarning>(), nullptr);

    rec.toasts.clear();
    CurrencyController::SetRuby(10);
    d->rubyBtn->Click();
    EXPECT_EQ(CurrencyController::GetRuby(), 0);
    EXPECT_EQ(Gain(), D("91"));
    EXPECT_EQ(rec.toasts, (std::vector<std::string>{framework::LocalizedUtil::t("ThreeOfflineBonus")}));
    EXPECT_EQ(Events("离线奖励加倍", "加倍方式", "钻石3倍"), 1u);
    EXPECT_EQ(Events("钻石", "消耗途径", "离线奖励"), 1u);
    Frames(1);
    EXPECT_EQ(OnStack<OfflineEarning>(), nullptr);
}

TEST_F(OfflineEarningTest, OneDoublingPerOpening) {
    CurrencyController::SetRuby(50);
    OfflineEarning* d = Open("5", 61);
    d->adBtn->Click();
    FinishVideo(true);
    // During the closing wait neither a diamond tap nor another video pays again.
    d->rubyBtn->Click();
    d->adBtn->Click();
    EXPECT_TRUE(!rec.videoFinish);
    Advance(0.6f);
    EXPECT_EQ(Gain(), D("91"));
    EXPECT_EQ(CurrencyController::GetRuby(), 50);
}

// The hangar's own check decides when the dialog opens; these cases go through a real restart.
class OfflineCheckTest : public OfflineEarningTest {
protected:
    // Quits with a runway earning 5/s and comes back `away` seconds later; the offline dialog
    // requests the hangar made.
    std::vector<std::pair<float, int>> ComeBack(int64_t away) {
        StartOnStack();
        Put(0, 2);
        Drag(PlacePos(0), RunwayPos());
        Home()->SaveGame();
        eng->Quit();
        RestartOnStack(away);
        Advance(3.0f);
        return rec.offline;
    }
};

TEST_F(OfflineCheckTest, MoreThanAMinuteAwayOpensItAMinuteOrAClockGoneBackDoesNot) {
    EXPECT_EQ(ComeBack(61).size(), 1u);
    EXPECT_EQ(rec.offline[0].second, 61);
    rec.offline.clear();
    EXPECT_TRUE(ComeBack(60).empty());
    engine::LogCapture log;
    EXPECT_TRUE(ComeBack(-3600).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no offline earnings"));
}

TEST_F(OfflineCheckTest, AnUnreadableStoredMomentPaysNothingWithOneErrorLine) {
    StartOnStack();
    framework::UIModBase::ResetMain();
    FreshEngine();
    engine::PlayerPrefs::SetString(std::string(game::HomeController::OFFLINE_ACTION) + "_time", "yesterday");
    engine::LogCapture log;
    StartOnStack();
    Advance(3.0f);
    EXPECT_TRUE(rec.offline.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "offline_earning_time"));
}

}  // namespace
