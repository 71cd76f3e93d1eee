// The free-video buttons: the shop's 20-minute one and the hangar's 5-minute one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/rewards/AdButton.h"
#include "game/rewards/AdButtonInMain.h"
#include "game/rewards/FlyItem.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace {

using game::AdButton;
using game::AdButtonInMain;
using game::CurrencyController;

class AdButtonTest : public rewardstest::RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // A shop button as the shop's template places it: the offer and the countdown as children.
        std::filesystem::create_directories(patch.Path() / "UI");
        std::ofstream(patch.Path() / "UI" / "TestAdButton.json") << R"({"name": "TestAdButton",
            "components": [{"type": "Image"}, {"type": "Button"}, {"type": "AdButton", "free": "Free", "time": "Time"}],
            "children": [{"name": "Free", "components": [{"type": "Image"}]},
                         {"name": "Time", "active": false, "components": [{"type": "Text"}]}]})";
    }
    AdButton* ShopButton() {
        engine::Node* n = engine::Instantiate(engine::Template::Load("UI/TestAdButton"), Home()->node());
        Frames(1);
        return n ? n->GetComponent<AdButton>() : nullptr;
    }
    static std::string Shown(AdButton* b) {
        if (b->free->activeSelf()) {
            EXPECT_FALSE(b->time->node()->activeSelf());
            return "free";
        }
        return b->time->text;
    }
    static std::string Shown(AdButtonInMain* b) {
        if (b->IsOffered()) {
            EXPECT_FALSE(b->timeObj->activeSelf());
            return "offer";
        }
        EXPECT_TRUE(b->timeObj->activeSelf());
        return b->time->text;
    }
    void Click(AdButtonInMain* b) { b->adObj->GetComponent<engine::Button>()->Click(); }
    std::string Got(int n) const { return framework::LocalizedUtil::t("GotDiamondsByFree", n); }
};

TEST_F(AdButtonTest, ShopVideoPaysDiamondsThenCoolsDownTwentyMinutes) {
    StartOnStack();
    AdButton* b = ShopButton();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Shown(b), "free");
    b->node()->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Events("观看视频", "位置", "商店"), 1u);
    ASSERT_EQ(rec.videos, (std::vector<std::string>{"ADPlace_2"}));
    FinishVideo(true);
    EXPECT_EQ(CurrencyController::GetRuby(), 10);
    EXPECT_EQ(rec.toasts, (std::vector<std::string>{Got(10)}));
    EXPECT_EQ(game::CPlayerPrefs::GetLong(AdButton::WatchAdTime, 0), Now());
    EXPECT_EQ(Shown(b), "20:00");
    Tick(1);
    EXPECT_EQ(Shown(b), "19:59");
    // During the cooldown a click does nothing at all.
    b->AdBtnClick();
    EXPECT_EQ(rec.videos.size(), 1u);
    EXPECT_EQ(Events("观看视频", "位置", "商店"), 1u);
    Tick(1198);
    EXPECT_EQ(Shown(b), "00:01");
    Tick(1);
    EXPECT_EQ(Shown(b), "free");
}

TEST_F(AdButtonTest, ShopVideoNotReadyOrNotCompletedStoresAndPaysNothing) {
    StartOnStack();
    AdButton* b = ShopButton();
    rec.videoReady = false;
    b->AdBtnClick();
    EXPECT_TRUE(rec.videos.empty());
    rec.videoReady = true;
    b->AdBtnClick();
    FinishVideo(false);
    EXPECT_EQ(CurrencyController::GetRuby(), 0);
    EXPECT_FALSE(game::CPlayerPrefs::HasKey(AdButton::WatchAdTime));
    EXPECT_EQ(Shown(b), "free");
}

TEST_F(AdButtonTest, ShopCooldownIsRebuiltFromTheStoredWatchAfterARestart) {
    struct Case {
        int64_t watchedAgo;  // negative: the clock was moved back after the watch
        const char* shown;
    } cases[] = {{100, "18:20"}, {1200, "free"}, {-2500, "01:40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchedAgo);
        FreshEngine();
        game::CPlayerPrefs::SetLong(AdButton::WatchAdTime, engine::SystemClock::Now() - c.watchedAgo);
        StartOnStack();
        AdButton* b = ShopButton();
        EXPECT_EQ(Shown(b), c.shown);
        EXPECT_EQ(b->CanWatchAd(), std::string(c.shown) == "free");
        framework::UIModBase::ResetMain();
    }
}

TEST_F(AdButtonTest, HangarDiamondVideoPaysCountsATaskAndHidesTheOfferFiveMinutes) {
    StartOnStack();
    AdButtonInMain* b = menu->node()->GetComponentInChildren<AdButtonInMain>(true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Shown(b), "offer");
    Click(b);
    EXPECT_EQ(Events("首页激励", "类型", "钻石"), 1u);
    ASSERT_EQ(rec.videos, (std::vector<std::string>{""}));
    FinishVideo(true);
    EXPECT_EQ(CurrencyController::GetRuby(), 10);
    EXPECT_EQ(rec.toasts, (std::vector<std::string>{Got(10)}));
    EXPECT_EQ(rec.tasks, (std::vector<std::pair<game::TaskType, int>>{{game::TaskType::GetRuby, 1}}));
    // The diamonds fly from the world origin to the counter.
    ASSERT_NE(game::FlyItem::Ins, nullptr);
    Frames(30);
    EXPECT_GT(game::FlyItem::Ins->diamondsMade(), 0);
    EXPECT_EQ(framework::PlayerPrefsAES::GetLong(AdButtonInMain::RubyAdTime, 0), Now() + 300);
    EXPECT_EQ(Shown(b), "05:00");
    EXPECT_EQ(b->WaitLeft(), 300);
    Tick(299);
    EXPECT_EQ(Shown(b), "00:01");
    Tick(1);
    EXPECT_EQ(Shown(b), "offer");
}

TEST_F(AdButtonTest, HangarOfferStaysHiddenAFullFiveMinutesAfterARestartInTheCooldown) {
    StartOnStack();
    AdButtonInMain* b = menu->node()->GetComponentInChildren<AdButtonInMain>(true);
    Click(b);
    FinishVideo(true);
    RestartOnStack(200);
    b = menu->node()->GetComponentInChildren<AdButtonInMain>(true);
    EXPECT_EQ(Shown(b), "05:00");
    Tick(299);
    EXPECT_NE(Shown(b), "offer");
    Tick(1);
    EXPECT_EQ(Shown(b), "offer");
    // Past the stored time a restart offers it at once.
    Click(b);
    FinishVideo(true);
    RestartOnStack(300);
    b = menu->node()->GetComponentInChildren<AdButtonInMain>(true);
    EXPECT_EQ(Shown(b), "offer");
}

TEST_F(AdButtonTest, HangarCoinButtonOnlyStartsItsCooldown) {
    StartOnStack();
    AdButtonInMain* b = menu->node()->GetComponentInChildren<AdButtonInMain>(true);
    b->reward = game::AdsRewardType::Coin;
    engine::decimal coins = CurrencyController::GetTotalCoin();
    Click(b);
    EXPECT_EQ(Events("首页激励", "类型", "金币"), 1u);
    FinishVideo(true);
    EXPECT_EQ(CurrencyController::GetRuby(), 0);
    EXPECT_EQ(CurrencyController::GetTotalCoin(), coins);
    EXPECT_TRUE(rec.tasks.empty());
    EXPECT_EQ(framework::PlayerPrefsAES::GetLong(AdButtonInMain::CoinAdTime, 0), Now() + 300);
    EXPECT_EQ(framework::PlayerPrefsAES::GetLong(AdButtonInMain::RubyAdTime, 0), 0);
    EXPECT_EQ(Shown(b), "05:00");
}

TEST_F(AdButtonTest, AnUnreadableStoredNextTimeOffersTheVideoWithOneErrorLine) {
    framework::PlayerPrefsAES::SetString(AdButtonInMain::RubyAdTime, "later");
    engine::LogCapture log;
    StartOnStack();
    AdButtonInMain* b = menu->node()->GetComponentInChildren<AdButtonInMain>(true);
    EXPECT_EQ(Shown(b), "offer");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RubyAdTime"));
}

}  // namespace
