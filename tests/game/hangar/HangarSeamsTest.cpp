#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/hangar/HangarSeams.h"
#include "tests/game/hangar/FakeSeams.h"

namespace {

using engine::LogCapture;
using engine::Node;
using game::HangarSeams;
using game::HangarServices;

// A behaviour that asks for its seams.
class Probe : public engine::Component {};

size_t UnwiredLines(const LogCapture& log) {
    size_t n = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("[HangarSeams]") != std::string::npos) ++n;
    return n;
}

class HangarSeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override { eng.reset(); }
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(HangarSeamsTest, DefaultsAnswerNothingAndADebugBuildLogsOncePerFeature) {
    HangarSeams seams;
    LogCapture log;
    for (int round = 0; round < 2; ++round) {
        seams.Presentation().PlaySound(game::SoundOther::Buy, 1.0f);
        EXPECT_FALSE(seams.Presentation().IsMusicPlaying(game::MusicType::MainMusic));
        EXPECT_EQ(seams.Presentation().TopPageLayerCount(), 1);
        seams.Dialogs().ShowNoMoney();
        EXPECT_EQ(seams.Guide().Step(), 0);
        seams.Guide().RestartHints();
        EXPECT_FALSE(seams.Daily().CanSign());
        EXPECT_FALSE(seams.Daily().TaskShowsRedPoint());
        seams.Ads().ShowInter("merge", nullptr, nullptr);
        EXPECT_FALSE(seams.Ads().IsVideoReady(""));
        seams.Analytics().Event("e", {});
        seams.Notifications().Send("n", 1);
    }
    EXPECT_FALSE(seams.HasNotifications());
#ifndef NDEBUG
    // One line for each of the seven features, however often it is reached.
    EXPECT_EQ(UnwiredLines(log), 7u);
#else
    EXPECT_EQ(UnwiredLines(log), 0u);
#endif
}

TEST_F(HangarSeamsTest, AnInstalledFeatureServesUntilTakenOrCleared) {
    HangarSeams seams;
    hangartest::SeamRecord rec;
    seams.SetDialogs(std::make_unique<hangartest::RecordingDialogs>(rec));
    seams.SetNotifications(std::make_unique<hangartest::RecordingNotifications>(rec));
    EXPECT_TRUE(seams.HasNotifications());
    seams.Dialogs().ShowNoMoney();
    EXPECT_EQ(rec.noMoney, 1);

    // A decorator takes what is installed and wraps it; meanwhile the default serves.
    std::unique_ptr<game::HangarDialogs> taken = seams.TakeDialogs();
    ASSERT_NE(taken, nullptr);
    seams.Dialogs().ShowNoMoney();
    EXPECT_EQ(rec.noMoney, 1);
    seams.SetDialogs(std::move(taken));
    seams.Dialogs().ShowNoMoney();
    EXPECT_EQ(rec.noMoney, 2);

    seams.SetNotifications(nullptr);
    EXPECT_FALSE(seams.HasNotifications());
    seams.Notifications().Send("n", 5);
    EXPECT_TRUE(rec.sent.empty());
}

TEST_F(HangarSeamsTest, ABehaviourFindsItsOwnScreenAndTheRestFindTheNewestLiveOne) {
    HangarSeams* defaults = &HangarSeams::Current();
    Node* older = Node::Create("Older");
    auto* olderServices = older->AddComponent<HangarServices>();
    auto* inOlder = Node::Create("Plane", Node::Create("Hangar", older))->AddComponent<Probe>();
    Node* newer = Node::Create("Newer");
    auto* newerServices = newer->AddComponent<HangarServices>();
    auto* outside = Node::Create("Dialog")->AddComponent<Probe>();

    EXPECT_EQ(&HangarSeams::Of(*inOlder), &olderServices->seams);
    EXPECT_EQ(&HangarSeams::Of(*outside), &newerServices->seams);
    EXPECT_EQ(&HangarSeams::Current(), &newerServices->seams);

    // The older screen going away later leaves the newer one in charge.
    engine::Destroy(older);
    eng->RunFrames(1);
    EXPECT_EQ(&HangarSeams::Current(), &newerServices->seams);
    engine::Destroy(newer);
    eng->RunFrames(1);
    EXPECT_EQ(&HangarSeams::Current(), defaults);
    EXPECT_EQ(&HangarSeams::Of(*outside), defaults);
}

}  // namespace
