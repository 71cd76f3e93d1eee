#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/EventModule.h"
#include "client/login/LoginModule.h"
#include "client/notification/NotificationModule.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "tests/host/HostTestSupport.h"

namespace {

using client::Client;

class ClientStartTest : public ::testing::Test, public hosttest::ClientFixture {};

TEST_F(ClientStartTest, CreateMakesAKeptObjectWithItsConfigurationLoaded) {
    Client* c = Client::Create();
    ASSERT_EQ(Client::Ins(), c);
    EXPECT_EQ(c->node()->name(), "Client");
    EXPECT_EQ(c->node()->scene(), &engine->scenes().persistentScene());
    ASSERT_TRUE(c->Config);
    EXPECT_FALSE(c->Config->Version.empty()) << "the packaged configuration was read";
    EXPECT_TRUE(c->modList.empty());
    EXPECT_FALSE(Client::IsInited());
}

TEST_F(ClientStartTest, ModulesStartInOrderAndTheBridgeStallsTheRestUntilTheHostAnswers) {
    engine::LogCapture log;
    Client* c = Client::Create();
    std::vector<std::string> seen;
    bool initedDuringCallback = true;
    c->Init([&] {
        seen.push_back("done");
        initedDuringCallback = c->Inited || Client::IsInited();
    });

    ASSERT_EQ(c->modList.size(), 8u);
    const std::vector<client::BaseModule*> order = {reinterpret_cast<client::BaseModule*>(c->Native),
                                                    c->Event,
                                                    reinterpret_cast<client::BaseModule*>(c->Ads),
                                                    reinterpret_cast<client::BaseModule*>(c->Analytcs),
                                                    c->Login,
                                                    reinterpret_cast<client::BaseModule*>(c->IAP),
                                                    c->Notification,
                                                    reinterpret_cast<client::BaseModule*>(c->WordFilter)};
    EXPECT_EQ(c->modList, order);

    auto ops = [&] {
        std::vector<std::string> out;
        for (const auto& r : host->Calls()) out.push_back(r.operation);
        return out;
    };
    EXPECT_EQ(ops(), (std::vector<std::string>{"setCallback", "init"}));
    Frames(5);
    EXPECT_TRUE(seen.empty()) << "no answer to init: the later modules wait";
    EXPECT_TRUE(host->CallsOf("cleanNotification").empty());
    EXPECT_FALSE(c->Inited);

    host->Answer(InitId(), R"({"Config":{"SupportSNS":true},"LoginData":{"uid":"u1"}})");
    EXPECT_TRUE(seen.empty()) << "the answer is delivered one frame later";
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(initedDuringCallback) << "Inited turns true only after the caller's callback";
    EXPECT_TRUE(c->Inited);
    EXPECT_TRUE(Client::IsInited());
    // Advertising lets the later modules start before it asks the host to initialise ads; the
    // analytics module signs the device's account in to the centre; the purchase module's Ready
    // tells the host the store's products.
    EXPECT_EQ(ops(), (std::vector<std::string>{"setCallback", "init", "getDeviceID", "cleanNotification",
                                               "updatePrice", "initAds"}));
    EXPECT_TRUE(c->Config->SupportSNS) << "\"Config\" merged into the native layer";
    ASSERT_TRUE(c->Login->LoginData);
    EXPECT_EQ((*c->Login->LoginData)["uid"]->OptString(""), "u1");
    EXPECT_TRUE(log.Contains("客户端开始初始化"));
    EXPECT_TRUE(log.Contains("客户端初始化结束"));
}

TEST(ClientStartAnswers, InitAnswersThatAreAbsentOrPartialStillLetStartUpGoOn) {
    struct Case {
        const char* answer;
        bool hasLogin;
    } cases[] = {{"not json", false},
                 {"{}", false},
                 {R"({"LoginData":"text"})", false},
                 {R"({"LoginData":{}})", true}};
    for (const auto& k : cases) {
        hosttest::ClientFixture fresh;
        Client* c = Client::Create();
        int done = 0;
        c->Init([&] { ++done; });
        fresh.host->Answer(fresh.InitId(), k.answer);
        fresh.Frames(1);
        EXPECT_EQ(done, 1) << k.answer;
        EXPECT_EQ(c->Login->LoginData != nullptr, k.hasLogin) << k.answer;
        EXPECT_EQ(c->Config->NativeConfig->Count(), 0) << k.answer;
        fresh.engine.reset();
    }
}

TEST_F(ClientStartTest, ASecondAnswerToInitDoesNotStartTheModulesAgain) {
    Client* c = Client::Create();
    int done = 0;
    c->Init([&] { ++done; });
    int id = InitId();
    host->Answer(id, "{}");
    // Both answers are given before a frame runs, so the second is already waiting when the first
    // is handled.
    host->Answer(id, "{}");
    Frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(host->CallsOf("cleanNotification").size(), 1u);
}

TEST_F(ClientStartTest, PauseAndResumeReachNotificationsOnlyAfterStartUp) {
    Client* c = Client::Create();
    c->Init();
    engine->NotifyPause(true);
    engine->NotifyPause(false);
    EXPECT_TRUE(host->CallsOf("cleanNotification").empty()) << "still starting: resume does nothing";
    host->Answer(InitId(), "{}");
    Frames(1);
    ASSERT_TRUE(Client::IsInited());
    size_t before = host->CallsOf("cleanNotification").size();
    engine->NotifyPause(true);
    EXPECT_EQ(host->CallsOf("cleanNotification").size(), before);
    engine->NotifyPause(false);
    EXPECT_EQ(host->CallsOf("cleanNotification").size(), before + 1)
        << "resume cancels pending notifications";
}

TEST_F(ClientStartTest, DestroyingTheClientClearsInsAndDropsPendingAnswers) {
    Client* c = Client::Create();
    int done = 0;
    c->Init([&] { ++done; });
    int id = InitId();
    // Destroyed while "init" is still unanswered, so the callback is pending when its client goes.
    c->Destroy();
    Frames(1);
    EXPECT_EQ(Client::Ins(), nullptr);
    EXPECT_FALSE(Client::IsInited());
    host->Answer(id, "{}");
    Frames(2);
    EXPECT_EQ(done, 0) << "answers for a destroyed client are never delivered";
}

TEST_F(ClientStartTest, WithoutAHostStartUpGoesOnAfterAFrame) {
    // Takes away the fake host the fixture installed. Init still does not call back directly; the
    // callback comes in the next frame, as it does with a host.
    client::NativeModule::SetHost(nullptr);
    engine::LogCapture log;
    Client* c = Client::Create();
    int done = 0;
    c->Init([&] { ++done; });
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(c->Inited);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no host"));
}

TEST_F(ClientStartTest, RestartDestroysEveryRootIncludingTheClient) {
    // The restart loads the scene named "Splash", so it must be registered first. Its one root is
    // what the last checks expect to find alone.
    engine->scenes().Register("Splash", [](engine::Scene&) { engine::Node::Create("SplashRoot"); });
    engine::Node::Create("HangarRoot");
    Client* c = Client::Create();
    c->Init();
    // The host has not answered "init", so the restart comes in the middle of start-up.
    c->RestartGame();
    Frames(1);
    EXPECT_EQ(Client::Ins(), nullptr);
    EXPECT_EQ(engine->scenes().activeScene().name(), "Splash");
    EXPECT_EQ(engine->scenes().persistentScene().rootCount(), 0u);
    ASSERT_EQ(engine->scenes().activeScene().rootCount(), 1u);
    EXPECT_EQ(engine->scenes().activeScene().GetRoot(0)->name(), "SplashRoot");
}

}  // namespace
