#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/native/NativeFuncTable.h"
#include "engine/Engine.h"
#include "host/DesktopHost.h"

namespace {

using client::HostArgs;
using host::DesktopHost;

// Records what the desktop host answers through the bridge receiver.
class Receiver : public client::NativeCallback {
public:
    void onCallback(int id, const std::string& content) override { answers.push_back({id, content}); }
    void onEvent(const std::string&, const std::string&) override {}
    const std::string& InterfaceName() const override { return name; }
    std::vector<std::pair<int, std::string>> answers;
    std::string name = "r";
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.SetNotifier([this](const std::string& t, const std::string& m) {
            shown.push_back(t + "|" + m);
            return notifierUp;
        });
        desk.SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        desk.SetClock([this] { return now; });
        desk.onScreenChanged = [this] { ++screenChanges; };
        Call("setCallback", {std::shared_ptr<client::NativeCallback>(receiver)});
    }
    client::HostResult Call(const char* op, HostArgs args) {
        return desk.Call(desk.GetFunc(client::NativeFuncTable::IdOf(op)), args);
    }
    std::string AnswerOf(int id) const {
        for (const auto& [i, c] : receiver->answers)
            if (i == id) return c;
        return "<none>";
    }

    DesktopHost desk;
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::vector<std::string> shown, opened;
    bool notifierUp = true;
    int64_t now = 1'000'000;
    int screenChanges = 0;
};

TEST_F(DesktopHostTest, NamesEveryOperationAndAnswersInitWithItsConfiguration) {
    for (const auto& [name, id] : client::NativeFuncTable::Map()) EXPECT_EQ(desk.GetFunc(id), name);
    // An id that names no operation gives an empty name.
    EXPECT_EQ(desk.GetFunc(8), "");
    Call("init", {int32_t(1)});
    EXPECT_EQ(AnswerOf(1), "{\"Config\":" + desk.settings().initConfig + "}");
}

TEST_F(DesktopHostTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        float watched;
        const char* want;
    } cases[] = {{"closed early", 14.9f, R"({"Status":false})"},
                 {"watched to the end", 15.0f, R"({"Status":true})"}};
    int id = 10;
    for (const auto& c : cases) {
        int start = ++id, finish = ++id;
        Call("showVideoAds", {std::string("ADPlace_1"), int32_t(start), int32_t(finish)});
        ASSERT_NE(desk.CurrentAd(), nullptr) << c.name;
        EXPECT_TRUE(desk.CurrentAd()->rewarded);
        EXPECT_EQ(AnswerOf(start), "{}") << c.name << ": start answered when it begins";
        desk.Tick(c.watched / 2);
        desk.Tick(c.watched / 2);
        EXPECT_EQ(AnswerOf(finish), "<none>") << c.name;
        desk.CloseAd();
        EXPECT_EQ(desk.CurrentAd(), nullptr);
        EXPECT_EQ(AnswerOf(finish), c.want) << c.name;
    }
    EXPECT_EQ(screenChanges, 4);
}

TEST_F(DesktopHostTest, AttachedToTheEngineTheCountdownFollowsRealFrames) {
    // This fixture does not reset the engine's static state, so the test does it before and after;
    // the inner block ends the engine before the second reset.
    engine::Engine::ResetStatics();
    {
        engine::Engine eng;
        desk.Attach(eng);
        desk.settings().videoSeconds = 1.0f;
        Call("showVideoAds", {std::string("p"), int32_t(1), int32_t(2)});
        eng.clock().SetTimeScale(0.0f);  // paused game time does not stop a real-time countdown
        // 30 frames at 60 per second make 0.5 s, short of the 1 s set above. The next 31 bring it
        // to 61/60, about 1.02 s, just past the end.
        eng.RunFrames(30, 60.0f);
        EXPECT_FALSE(desk.CurrentAd()->Complete());
        eng.RunFrames(31, 60.0f);
        EXPECT_TRUE(desk.CurrentAd()->Complete());
        desk.CloseAd();
        EXPECT_EQ(AnswerOf(2), R"({"Status":true})");
    }
    engine::Engine::ResetStatics();
}

TEST_F(DesktopHostTest, ReadinessSwitchAndABusyScreenRefuseVideos) {
    EXPECT_EQ(std::get<bool>(Call("isVideoAdsReady", {std::string("p")})), true);
    desk.settings().videoAdsReady = false;
    EXPECT_EQ(std::get<bool>(Call("isVideoAdsReady", {std::string("p")})), false);
    Call("showVideoAds", {std::string("p"), int32_t(1), int32_t(2)});
    EXPECT_EQ(desk.CurrentAd(), nullptr);
    // A refused video still answers its finish id, so the game is not left waiting.
    EXPECT_EQ(AnswerOf(2), R"({"Status":false})");

    desk.settings().videoAdsReady = true;
    Call("showInterAds", {std::string("merge"), int32_t(3), int32_t(4)});
    ASSERT_NE(desk.CurrentAd(), nullptr);
    EXPECT_FALSE(desk.CurrentAd()->rewarded);
    EXPECT_EQ(std::get<bool>(Call("isVideoAdsReady", {std::string("p")})), false) << "an ad is on screen";
    Call("showVideoAds", {std::string("p"), int32_t(5), int32_t(6)});
    // The refusal concerns only the new request: the interstitial stays open and gives its own
    // answer below.
    EXPECT_EQ(AnswerOf(6), R"({"Status":false})");
    desk.CloseAd();
    EXPECT_EQ(AnswerOf(4), "{}") << "an interstitial answers its finish when closed";
}

TEST_F(DesktopHostTest, CheckoutPaysOrCancels) {
    Call("order", {std::string(R"({"id":"p1"})"), int32_t(7)});
    ASSERT_NE(desk.CurrentCheckout(), nullptr);
    EXPECT_EQ(desk.CurrentCheckout()->orderJson, R"({"id":"p1"})");
    Call("order", {std::string(R"({"id":"p2"})"), int32_t(8)});
    EXPECT_EQ(AnswerOf(8), "null") << "a second order while one is open fails";
    desk.Pay();
    // The first order is untouched by the refused second one and still gets paid under its own id.
    EXPECT_EQ(AnswerOf(7), R"({"Status":true,"orderId":"desktop-1"})");
    EXPECT_EQ(desk.CurrentCheckout(), nullptr);

    Call("order", {std::string("{}"), int32_t(9)});
    desk.CancelCheckout();
    EXPECT_EQ(AnswerOf(9), "null") << "cancel answers a non-object: the purchase fails";
}

TEST_F(DesktopHostTest, NotificationsFireWhenDueAndRepeatDaily) {
    Call("localNotification", {std::string("Once"), std::string("m1"), int64_t(now + 5000), false});
    Call("localNotification", {std::string("Late"), std::string("m0"), int64_t(now - 1000), false});
    Call("localNotification", {std::string("Daily"), std::string("m2"), int64_t(now - 1000), true});
    EXPECT_EQ(shown, (std::vector<std::string>{"Late|m0"}))
        << "a one-off already due fires at once; a daily one whose time passed starts tomorrow";
    EXPECT_EQ(desk.PendingNotifications(), 2u);
    now += 5000;
    desk.Tick(0.016f);
    EXPECT_EQ(shown, (std::vector<std::string>{"Late|m0", "Once|m1"}));
    now += 86'400'000 - 6000;
    desk.Tick(0.016f);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), "Daily|m2");
    now += 86'400'000;
    notifierUp = false;  // no service: the line goes to the log instead, and the schedule goes on
    desk.Tick(0.016f);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(desk.PendingNotifications(), 1u);
    EXPECT_EQ(desk.Notifications()[0].time, now + 86'400'000) << "moved on to its next day";
    Call("cleanNotification", {});
    EXPECT_EQ(desk.PendingNotifications(), 0u);
}

TEST_F(DesktopHostTest, LinksOpenOnlyWhenTheyAreWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.com/p?a=1", true},
                 {"http://x.y", true},
                 {"file:///etc/passwd", false},
                 {"--help", false},
                 {"https://a b", false},
                 {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        opened.clear();
        Call("openWebView", {std::string(c.url)});
        EXPECT_EQ(!opened.empty(), c.opens) << c.url;
        EXPECT_EQ(DesktopHost::IsOpenableUrl(c.url), c.opens) << c.url;
    }
}

TEST_F(DesktopHostTest, QuitAndDeviceData) {
    int quits = 0;
    // The host reports a quit through this callback, so the test process goes on.
    desk.onQuit = [&] { ++quits; };
    Call("quit", {});
    EXPECT_EQ(quits, 1);
    std::string id = std::get<std::string>(Call("getDeviceID", {}));
    EXPECT_EQ(id, std::get<std::string>(Call("getDeviceID", {}))) << "stable for this user";
    EXPECT_EQ(id.size(), 36u);
    // The id depends on both arguments: equal pairs give equal ids, and a change in either one
    // gives another id.
    EXPECT_EQ(DesktopHost::StableDeviceId("m", "alice"), DesktopHost::StableDeviceId("m", "alice"));
    EXPECT_NE(DesktopHost::StableDeviceId("m", "alice"), DesktopHost::StableDeviceId("m", "bob"));
    EXPECT_NE(DesktopHost::StableDeviceId("m1", "alice"), DesktopHost::StableDeviceId("m2", "alice"));
    std::string info = std::get<std::string>(Call("getDeviceInfo", {}));
    EXPECT_NE(info.find("\"os\":\"Linux\""), std::string::npos) << info;
}

}  // namespace
