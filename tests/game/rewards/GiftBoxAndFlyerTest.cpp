// Gift-box drops, the higher box's offers, the flyer's cycle and rewards, through the real screens.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/TimeUtil.h"
#include "game/rewards/FiveRate.h"
#include "game/rewards/FlyItem.h"
#include "game/rewards/FlyerDialog.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/GiftBoxDialog.h"
#include "game/rewards/ShopDialog.h"
#include "tests/game/rewards/RewardsFixture.h"

using namespace rewardstest;
using game::FlyerDialog;
using game::GiftBox;
using game::GiftBoxController;
using game::GiftBoxDialog;
using game::Utils;

namespace {

class GiftBoxTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        rec.realRewardDialogs = true;
        Utils::SetReturnedPlane();
    }
    GiftBoxController* Boxes() const { return GiftBoxController::Ins; }
    // The place indices holding a box.
    std::vector<int> BoxPlaces() const {
        std::vector<int> out;
        for (int i = 0; i < Parking()->PlaceCount(); ++i)
            if (Place(i)->GetBox()) out.push_back(i);
        return out;
    }
    // Opens the dialog of a higher box dropped on place `at`.
    GiftBoxDialog* OpenHigher(int at, int level = 5) {
        GiftBox* box = Home()->SpawnABox(Place(at), level - 1, true);
        Frames(1);
        box->OnTap();
        Frames(1);
        return Find<GiftBoxDialog>();
    }
    // Opens higher-box dialogs until one with the wanted content shows (the content is random).
    GiftBoxDialog* OpenHigherUntil(bool speed, int at = 0) {
        for (int tries = 0; tries < 400; ++tries) {
            GiftBoxDialog* d = OpenHigher(at);
            if (!d) return nullptr;
            if (d->isSpeedX2() == speed) return d;
            Click(d->closeBtn);
            Frames(1);
        }
        return nullptr;
    }
    std::string T(const char* key) const { return framework::LocalizedUtil::t(key); }
};

TEST_F(GiftBoxTest, ABoxEveryTenSecondsOnlyIntoFreePlacesAndNotWhilePaused) {
    Utils::SetUnlockedPlaneLevel(10);
    StartOnStack();
    ASSERT_NE(Boxes(), nullptr);
    Advance(9.9f);
    EXPECT_TRUE(BoxPlaces().empty());
    Advance(0.2f);
    EXPECT_EQ(BoxPlaces(), (std::vector<int>{0}));
    Put(1, 1);
    Advance(10.0f);
    EXPECT_EQ(BoxPlaces(), (std::vector<int>{0, 2}));
    Put(3, 1);
    // A full hangar gets nothing, and the next free place gets the next box.
    Advance(20.0f);
    EXPECT_EQ(BoxPlaces(), (std::vector<int>{0, 2}));
    engine::Destroy(PlaneAt(1)->node());
    // The shop pauses the drops while it is open.
    game::ShopDialog::Show();
    Frames(1);
    EXPECT_TRUE(Boxes()->pause);
    Advance(20.0f);
    EXPECT_EQ(BoxPlaces(), (std::vector<int>{0, 2}));
    game::ShopDialog::Open()->CloseDialog();
    Frames(1);
    EXPECT_FALSE(Boxes()->pause);
    Advance(10.0f);
    EXPECT_EQ(BoxPlaces(), (std::vector<int>{0, 1, 2}));
}

TEST_F(GiftBoxTest, DroppedBoxesHoldLevelsSixToTwentyBelowTheHighest) {
    struct Case {
        int unlocked;
        std::set<int> levels;
    } cases[] = {
        {10, {1, 2, 3, 4}}, {6, {1}}, {30, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("highest level " + std::to_string(c.unlocked));
        Utils::SetUnlockedPlaneLevel(c.unlocked);
        RestartOnStack();
        std::set<int> seen;
        int higher = 0;
        for (int i = 0; i < 200; ++i) {
            Advance(10.0f);
            for (int p : BoxPlaces()) {
                GiftBox* box = Place(p)->GetBox();
                seen.insert(box->planeIndex + 1);
                higher += box->IsHigher;
                engine::Destroy(box->node());
            }
            Frames(1);
        }
        for (int l : seen) EXPECT_TRUE(c.levels.contains(l)) << "level " << l;
        EXPECT_EQ(seen.size(), c.levels.size());
        // About one box in ten is a higher box.
        EXPECT_GT(higher, 5);
        EXPECT_LT(higher, 50);
    }
}

TEST_F(GiftBoxTest, NoBoxesDuringTheTutorial) {
    engine::PlayerPrefs::DeleteAll();
    game::CPlayerPrefs::Reset();
    Utils::Reset();
    StartOnStack();
    ASSERT_FALSE(Utils::IsGuideDone());
    Advance(30.0f);
    EXPECT_TRUE(BoxPlaces().empty());
}

// Below player level 7 the speed boost is free; from 7 on it costs a video. A senior box shows
// exactly one of the video and diamond buttons and pauses the drops.
TEST_F(GiftBoxTest, HigherBoxButtonsByContentAndPlayerLevel) {
    for (int level : {6, 7}) {
        SCOPED_TRACE("player level " + std::to_string(level));
        game::PlayerLevel::SetPlayerLevel(level);
        RestartOnStack();
        // Only the boxes this test opens.
        Boxes()->StopAllRoutines();
        int speed = 0, senior = 0, seniorVideo = 0;
        for (int i = 0; i < 200; ++i) {
            GiftBoxDialog* d = OpenHigher(0);
            ASSERT_NE(d, nullptr);
            if (d->isSpeedX2()) {
                ++speed;
                EXPECT_EQ(d->title->text, T("SpeedX2"));
                EXPECT_TRUE(d->speedX2->activeSelf());
                EXPECT_FALSE(d->box->activeSelf());
                EXPECT_EQ(d->receiveButton->activeSelf(), level < 7);
                EXPECT_EQ(d->adButton->activeSelf(), level >= 7);
                EXPECT_FALSE(d->rubyButton->activeSelf());
                EXPECT_FALSE(Boxes()->pause);
            } else {
                ++senior;
                EXPECT_EQ(d->title->text, T("SeniorBox"));
                EXPECT_EQ(d->rubyText->text, "50");
                EXPECT_TRUE(d->box->activeSelf());
                EXPECT_FALSE(d->receiveButton->activeSelf());
                EXPECT_NE(d->adButton->activeSelf(), d->rubyButton->activeSelf());
                seniorVideo += d->adButton->activeSelf();
                EXPECT_TRUE(Boxes()->pause);
            }
            Click(d->closeBtn);
            Frames(1);
            // Closing takes the box away and lets the drops go on.
            EXPECT_EQ(Place(0)->GetBox(), nullptr);
            EXPECT_FALSE(Boxes()->pause);
        }
        // Half the boxes hold the boost below level 7, one in ten from 7 on.
        if (level < 7) {
            EXPECT_GT(speed, 70);
            EXPECT_LT(speed, 130);
        } else {
            EXPECT_GT(speed, 5);
            EXPECT_LT(speed, 40);
        }
        EXPECT_GT(seniorVideo, senior / 4);
        EXPECT_LT(seniorVideo, senior * 3 / 4);
    }
}

TEST_F(GiftBoxTest, SpeedBoostAddsTwoMinutesToWhatIsLeft) {
    game::PlayerLevel::SetPlayerLevel(3);
    StartOnStack();
    Boxes()->StopAllRoutines();
    for (int64_t left : {0, 30}) {
        SCOPED_TRACE("seconds left " + std::to_string(left));
        int64_t now = game::TimeUtil::Timestamp();
        Utils::SetSpeedX2Time(left ? now + left : now - 500);
        GiftBoxDialog* d = OpenHigherUntil(true);
        ASSERT_NE(d, nullptr);
        Click(d->receiveBtn);
        Frames(1);
        EXPECT_EQ(Utils::GetSpeedX2Time(), now + left + 120);
        EXPECT_FALSE(DialogOpen());
        EXPECT_EQ(Place(0)->GetBox(), nullptr);
    }
}

TEST_F(GiftBoxTest, SeniorBoxFillsAtMostFourPlacesForVideoOrDiamonds) {
    Utils::SetUnlockedPlaneLevel(10);
    StartOnStack();
    Boxes()->StopAllRoutines();
    // All free: the first three free places and the box's own (place 2).
    GiftBoxDialog* d = OpenHigherUntil(false, 2);
    ASSERT_NE(d, nullptr);
    d->adButton->SetActive(true);
    Click(d->adBtn);
    EXPECT_EQ(rec.videos.back(), "ADPlace_4");
    EXPECT_EQ(rec.events.back().second.at("位置"), "高级箱子");
    AnswerVideo(true);
    Frames(1);
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(Boxes()->pause);
    std::set<int> levels;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(PlaneAt(i), nullptr) << i;
        levels.insert(PlaneAt(i)->level);
    }
    // One index for the four planes, from the levels 10 - 5 .. 10 - 3.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_GE(*levels.begin(), 5);
    EXPECT_LE(*levels.begin(), 7);

    // Two free places besides the box: two planes there and one on the box's place.
    engine::Destroy(PlaneAt(1)->node());
    engine::Destroy(PlaneAt(3)->node());
    engine::Destroy(PlaneAt(0)->node());
    Frames(1);
    d = OpenHigherUntil(false, 0);
    ASSERT_NE(d, nullptr);
    game::CurrencyController::SetRuby(49);
    d->rubyButton->SetActive(true);
    Click(d->rubyBtn);
    EXPECT_EQ(toasts.back(), T("NoEnoughDiamonds"));
    EXPECT_TRUE(DialogOpen());
    game::CurrencyController::SetRuby(50);
    Click(d->rubyBtn);
    Frames(1);
    EXPECT_EQ(Rubies(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NE(PlaneAt(i), nullptr) << i;
    EXPECT_EQ(Parking()->PlaceCount(), 4);
}

class FlyerTest : public GiftBoxTest {
protected:
    FlyerDialog* TapFlyer() {
        Boxes()->ShowFlyerDialog();
        Frames(1);
        return Find<FlyerDialog>();
    }
    // Opens flyer dialogs until one with the wanted offer shows.
    FlyerDialog* TapFlyerUntil(bool five) {
        for (int i = 0; i < 400; ++i) {
            Boxes()->StartFlyer();
            FlyerDialog* d = TapFlyer();
            if (!d) return nullptr;
            if (d->isFiveEarn() == five) return d;
            Click(d->closeBtn);
            Frames(1);
        }
        return nullptr;
    }
};

TEST_F(FlyerTest, HiddenThenShownForAMinuteEveryThreeMinutes) {
    StartOnStack();
    EXPECT_FALSE(Boxes()->flyerVisible());
    Advance(179.9f);
    EXPECT_FALSE(Boxes()->flyerVisible());
    Advance(0.2f);
    EXPECT_TRUE(Boxes()->flyerVisible());
    Advance(59.7f);
    EXPECT_TRUE(Boxes()->flyerVisible());
    Advance(0.4f);
    EXPECT_FALSE(Boxes()->flyerVisible());
    Advance(179.6f);
    EXPECT_FALSE(Boxes()->flyerVisible());
    Advance(0.4f);
    EXPECT_TRUE(Boxes()->flyerVisible());
}

TEST_F(FlyerTest, ConfigurationOverridesAndFollowsChanges) {
    client::Client* c = client::Client::Create();
    ASSERT_NE(c->Config, nullptr);
    c->Config->UpdateServerConfig(framework::JObject::Parse(R"({"Flyer": {"Interval": 30}})"));
    StartOnStack();
    EXPECT_FLOAT_EQ(Boxes()->flyerInterval(), 30.0f);
    EXPECT_FLOAT_EQ(Boxes()->flyerWaitTime(), 60.0f);
    EXPECT_EQ(Boxes()->FiveEarnP, 60);
    Advance(30.2f);
    EXPECT_TRUE(Boxes()->flyerVisible());

    struct Case {
        const char* flyer;
        float interval, wait;
        int five;
        size_t warnings;
    } cases[] = {
        // Each change is merged over the configuration before it.
        {R"({"Flyer": {"Interval": 45, "WaitTime": 20.5, "FiveEarnP": 10}})", 45, 20.5f, 10, 0},
        // A missing member keeps the current value.
        {R"({"Flyer": {"WaitTime": 15}})", 45, 15, 10, 0},
        {R"({"Flyer": {"Interval": -5, "WaitTime": "ten"}})", 180, 60, 10, 1},
        {R"({"Flyer": {"Interval": 30, "WaitTime": 60, "FiveEarnP": 12.5}})", 30, 60, 60, 1},
        {R"({"Flyer": 7})", 180, 60, 60, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flyer);
        engine::LogCapture log;
        c->Config->UpdateThirdConfig(framework::JObject::Parse(k.flyer));
        EXPECT_FLOAT_EQ(Boxes()->flyerInterval(), k.interval);
        EXPECT_FLOAT_EQ(Boxes()->flyerWaitTime(), k.wait);
        EXPECT_EQ(Boxes()->FiveEarnP, k.five);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), k.warnings);
    }
}

TEST_F(FlyerTest, ClosingWithoutARewardReportsItAndStartsANewInterval) {
    StartOnStack();
    Advance(180.5f);
    ASSERT_TRUE(Boxes()->flyerVisible());
    FlyerDialog* d = TapFlyer();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Boxes()->pause);
    for (int p : BoxPlaces()) engine::Destroy(Place(p)->GetBox()->node());
    // Frozen: it does not hide while the dialog is open, and no box drops meanwhile.
    Advance(70.0f);
    EXPECT_TRUE(Boxes()->flyerVisible());
    EXPECT_TRUE(BoxPlaces().empty());
    Click(d->closeBtn);
    Frames(1);
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(Boxes()->pause);
    EXPECT_FALSE(Boxes()->flyerVisible());
    EXPECT_EQ(rec.events.back().first, "飞行物奖励");
    EXPECT_EQ(rec.events.back().second, (std::map<std::string, std::string>{{"出现次数", "未领取"}}));
    Advance(179.5f);
    EXPECT_FALSE(Boxes()->flyerVisible());
    Advance(0.6f);
    EXPECT_TRUE(Boxes()->flyerVisible());
}

TEST_F(FlyerTest, DiamondRewardPaysSixtyAndFliesDiamonds) {
    StartOnStack();
    FlyerDialog* d = TapFlyerUntil(false);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ruby->activeSelf());
    EXPECT_FALSE(d->moreEarn->activeSelf());
    EXPECT_EQ(d->rubyText->text, "x60");
    Click(d->adBtn);
    EXPECT_EQ(rec.events.back().second, (std::map<std::string, std::string>{{"视频领取", "钻石"}}));
    AnswerVideo(false);
    EXPECT_EQ(Rubies(), 0);
    EXPECT_TRUE(DialogOpen());
    Click(d->adBtn);
    AnswerVideo(true);
    Frames(1);
    EXPECT_EQ(Rubies(), 60);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(toasts.back(), framework::LocalizedUtil::t("GotDiamondsByFree", 60));
    bool reported = false;
    for (auto& [name, params] : rec.events)
        reported |= name == "飞行物奖励" && params.count("出现次数") && params.at("出现次数") == "领取";
    EXPECT_TRUE(reported);
    // 5..7 rounds of 2..4 diamonds, each gone a second after it starts.
    Advance(0.6f);
    int made = game::FlyItem::Ins->diamondsMade();
    EXPECT_GE(made, 10);
    EXPECT_LE(made, 28);
    Advance(1.5f);
    EXPECT_EQ(game::FlyItem::Ins->node()->childCount(), 0u);
}

TEST_F(FlyerTest, FiveFoldRateRunsExactlySixtySeconds) {
    Utils::SetUnlockedPlaneLevel(4);
    StartOnStack();
    FlyerDialog* d = TapFlyerUntil(true);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->moreEarn->activeSelf());
    Click(d->adBtn);
    EXPECT_EQ(rec.events.back().second, (std::map<std::string, std::string>{{"视频领取", "5倍收益"}}));
    AnswerVideo(true);
    Frames(1);
    // The badge pops in and flies (0.3 + 0.3 + 0.8 s), then the rate starts.
    ASSERT_NE(Find<game::FiveRate>(), nullptr);
    EXPECT_FALSE(game::HomeController::IsFiveRate);
    float shown = now();
    while (!game::HomeController::IsFiveRate && now() - shown < 3.0f) Frames(1);
    EXPECT_NEAR(now() - shown, 1.4f, 0.05f);
    EXPECT_EQ(Find<game::FiveRate>(), nullptr);
    ASSERT_TRUE(game::HomeController::IsFiveRate);
    Advance(59.9f);
    EXPECT_TRUE(game::HomeController::IsFiveRate);
    Advance(0.2f);
    EXPECT_FALSE(game::HomeController::IsFiveRate);
}

}  // namespace
