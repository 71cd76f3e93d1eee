/*
 * Checks that game-wide events reach listeners through the event module of the current client. A
 * ClientEvent holds an identity, and with a client present its Register, Remove and Trigger work
 * on that client's module, in the list kept under the event's ID; without a client they have no
 * effect. The fixture builds the engine first, and tests start a client only where one is needed.
 * IDs, events and configuration are static, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ClientEvent.h"
#include "client/EventManager.h"
#include "client/EventModule.h"
#include "client/native/NativeModule.h"
#include "engine/Engine.h"
#include "engine/resources/ResourceLoader.h"

namespace {

using client::Client;
using client::ClientEvent;
using client::EventArgs;
using client::EventListener;
using client::EventManager;

class ClientEventTest : public ::testing::Test {
public:
    void SetUp() override {
        Reset();
        engine = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine.reset();
        Reset();
    }
    static void Reset() {
        engine::Engine::ResetStatics();
        engine::ResourceLoader::Reset();
        client::NativeModule::ResetStatics();
        client::ClientConfig::ResetStatics();
        EventManager::Reset();
        ClientEvent::ResetIds();
    }
    void StartClient() {
        Client::Create()->Init();
        engine->Step(1.0f / 60);  // no host: the bridge goes on a frame later
        ASSERT_TRUE(Client::IsInited());
    }
    // args.at and any_cast both throw on a missing or mistyped first argument instead of recording
    // a wrong score.
    void OnScore(ClientEvent&, const EventArgs& args) { scores.push_back(std::any_cast<int>(args.at(0))); }
    EventListener ScoreListener() { return EventListener(this, &ClientEventTest::OnScore); }

    std::unique_ptr<engine::Engine> engine;
    std::vector<int> scores;
};

TEST_F(ClientEventTest, GameWideEventsAreMadeTogetherInTheirOrder) {
    ClientEvent& task = EventManager::TaskComplete();  // first use makes all three
    // IDs restart at 1 in Reset, and TaskComplete has 3 although it was asked for first: order of
    // creation, not of use, sets them.
    EXPECT_EQ(EventManager::playScoreChanged().ID, 1);
    EXPECT_EQ(EventManager::EnemyDestroyed().ID, 2);
    EXPECT_EQ(task.ID, 3);
}

TEST_F(ClientEventTest, WithoutAClientEveryOperationIsHarmlessAndRegistrationsAreLost) {
    ClientEvent& score = EventManager::playScoreChanged();
    EXPECT_NO_THROW(score.Register(ScoreListener()));
    EXPECT_NO_THROW(score.Trigger({5}));
    EXPECT_NO_THROW(score.Remove(ScoreListener()));
    EXPECT_NO_THROW(score.RemoveAll());
    StartClient();
    score.Trigger({6});
    EXPECT_TRUE(scores.empty()) << "the registration made before the client existed is gone";
}

TEST_F(ClientEventTest, EventsForwardToTheClientsModuleAndStopWhenItGoes) {
    StartClient();
    ClientEvent& score = EventManager::playScoreChanged();
    score.Register(ScoreListener());
    score.Trigger({10});
    score.Remove(EventListener(this, &ClientEventTest::OnScore));  // a listener built again
    score.Trigger({11});
    score.Register(ScoreListener());
    score.Trigger({12});
    EXPECT_EQ(scores, (std::vector<int>{10, 12}));
    // Two registrations and one removal leave a single entry.
    EXPECT_EQ(Client::Ins()->Event->evtMap.at(score.ID).size(), 1u);

    Client::Ins()->Destroy();
    // The step lets the destruction finish before Ins is checked.
    engine->Step(1.0f / 60);
    ASSERT_EQ(Client::Ins(), nullptr);
    EXPECT_NO_THROW(score.Trigger({13}));
    EXPECT_EQ(scores, (std::vector<int>{10, 12}));
}

}  // namespace
