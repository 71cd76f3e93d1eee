#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/ads/AdsModule.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/host/HostTestSupport.h"

namespace {

using client::AdsModule;
using client::Client;
using client::NativeAnswer;
using host::FakeHost;

// A started client whose advertising module the tests drive.
class AdsModuleTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        client = StartClient();
        ASSERT_TRUE(Client::IsInited());
        ads = client->Ads;
        ASSERT_NE(ads, nullptr);
    }
    // A rectangle under a fresh root canvas, from anchors (fractions of the screen, y up).
    engine::RectTransform* Rect(engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
        engine::Node* canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Node* n = engine::Node::Create("Ad", canvas);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
        engine::Canvas::UpdateAllLayouts();
        return rt;
    }
    std::vector<std::string> StringArgs(const FakeHost::Record& r) {
        std::vector<std::string> out;
        for (size_t i = 0; i < r.args.size(); ++i)
            if (auto s = FakeHost::StringArg(r, i)) out.push_back(*s);
        return out;
    }
    Client* client = nullptr;
    AdsModule* ads = nullptr;
};

TEST_F(AdsModuleTest, StartingAsksTheHostToInitialiseAdvertisingOnce) {
    EXPECT_EQ(host->CallsOf("initAds").size(), 1u);
    bool called = false;
    AdsModule standalone;
    host->ClearCalls();
    standalone.Init([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(host->CallsOf("initAds").size(), 1u);
}

TEST_F(AdsModuleTest, EachOperationReachesTheHostWithItsArguments) {
    engine::RectTransform* full = Rect({0, 0}, {1, 1});
    struct Case {
        std::function<void()> call;
        const char* method;
        std::vector<std::string> strings;
    } cases[] = {
        {[&] { ads->UpdateAdsConfig(); }, "updateAdsConfig", {R"({"IsRemoveAds":false})"}},
        {[&] { ads->IsRemoveAds = true, ads->UpdateAdsConfig(); },
         "updateAdsConfig",
         {R"({"IsRemoveAds":true})"}},
        {[&] { ads->IsVideoReady(""); }, "isVideoAdsReady", {""}},
        {[&] { ads->IsVideoReady(AdsModule::ADPlace_Offline); }, "isVideoAdsReady", {"ADPlace_5"}},
        {[&] { ads->ShowVideo(""); }, "showVideoAds", {""}},
        {[&] { ads->ShowVideo(AdsModule::ADPlace_Charge); }, "showVideoAds", {"ADPlace_2"}},
        {[&] { ads->ShowVideo(AdsModule::ADPlace_UpGrade); }, "showVideoAds", {"ADPlace_3"}},
        {[&] { ads->ShowVideo(AdsModule::ADPlace_HighBox); }, "showVideoAds", {"ADPlace_4"}},
        {[&] { ads->ShowVideo(AdsModule::ADPlace_UpGradeByBuy); }, "showVideoAds", {"ADPlace_6"}},
        {[&] { ads->ShowInter(AdsModule::ADPlace_Merge); }, "showInterAds", {"merge"}},
        {[&] { ads->ShowInter(AdsModule::ADPlace_OpenBox); }, "showInterAds", {"openBox"}},
        {[&] { ads->ShowBanner(AdsModule::ADPlace_Banner); }, "showBannerAds", {"ADPlace_1"}},
        {[&] { ads->HideBanner(); }, "hideBannerAds", {}},
        {[&] { ads->ShowNative(full, nullptr, "n"); }, "showNativeAds", {"n", "0|0|1|1"}},
        {[&] { ads->HideNative(); }, "hideNativeAds", {}},
        {[&] { ads->ShowFloat(full, nullptr, "f"); }, "showFloatAds", {"f", "0|0|1|1"}},
        {[&] { ads->HideFloat(); }, "hideFloatAds", {}},
        {[&] { ads->ShowBox(full, nullptr, "b"); }, "showBoxAds", {"b", "0|0|1|1"}},
        {[&] { ads->HideBox(); }, "hideBoxAds", {}},
    };
    for (const Case& c : cases) {
        host->ClearCalls();
        c.call();
        ASSERT_EQ(host->Calls().size(), 1u) << c.method;
        EXPECT_EQ(host->Calls()[0].method, c.method);
        EXPECT_EQ(StringArgs(host->Calls()[0]), c.strings) << c.method;
    }
}

TEST_F(AdsModuleTest, VideoAnswersReachTheCallbacksAndReadinessIsTheHostsAnswer) {
    host->SetResult("isVideoAdsReady", true);
    EXPECT_TRUE(ads->IsVideoReady(""));
    host->SetResult("isVideoAdsReady", false);
    EXPECT_FALSE(ads->IsVideoReady(""));

    std::vector<std::string> got;
    ads->ShowVideo(
        AdsModule::ADPlace_Charge,
        [&](NativeAnswer a) { got.push_back("start " + (a ? a->ToString() : "absent")); },
        [&](NativeAnswer a) { got.push_back("finish " + (a ? a->ToString() : "absent")); });
    auto call = host->LastCall("showVideoAds");
    ASSERT_TRUE(call);
    int start = FakeHost::IntArg(*call, 1).value_or(-1), finish = FakeHost::IntArg(*call, 2).value_or(-1);
    ASSERT_GT(start, 0);
    ASSERT_GT(finish, 0);
    EXPECT_NE(start, finish);
    host->Answer(start, "{}");
    host->Answer(finish, R"({"Status":true})");
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"start {}", R"(finish {"Status":true})"}));

    ads->ShowInter(AdsModule::ADPlace_Merge);
    call = host->LastCall("showInterAds");
    ASSERT_TRUE(call);
    EXPECT_EQ(FakeHost::IntArg(*call, 1).value_or(0), -1) << "absent callbacks pass -1";
    EXPECT_EQ(FakeHost::IntArg(*call, 2).value_or(0), -1);
}

TEST_F(AdsModuleTest, PlacedAdRectangleText) {
    struct Case {
        engine::Vector2 topLeft, bottomRight;
        const char* text;
    } cases[] = {
        {{0, 1}, {1, 0}, "0|0|1|1"},
        {{0.25f, 0.75f}, {0.75f, 0.25f}, "0.25|0.25|0.5|0.5"},
        {{0.5f, 0.5f}, {1, 0}, "0.5|0.5|0.5|0.5"},
        {{1.0f / 3, 1}, {2.0f / 3, 0.9f}, "0.3333333|0|0.3333333|0.1"},
        {{0.00001f, 1}, {1, 0}, "1E-05|0|0.99999|1"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdsModule::RectText(c.topLeft, c.bottomRight), c.text);

    struct RectCase {
        engine::Vector2 anchorMin, anchorMax;
        const char* text;
    } rects[] = {
        {{0, 0}, {1, 1}, "0|0|1|1"},
        {{0, 0.5f}, {0.5f, 1}, "0|0|0.5|0.5"},         // top-left quarter
        {{0.5f, 0}, {1, 0.25f}, "0.5|0.75|0.5|0.25"},  // bottom-right strip
    };
    engine::Node* camNode = engine::Node::Create("MainCamera");
    auto* camera = camNode->AddComponent<engine::Camera>();
    camNode->SetLocalPosition({3, -2, -10});
    for (const RectCase& r : rects) {
        engine::RectTransform* rt = Rect(r.anchorMin, r.anchorMax);
        EXPECT_EQ(AdsModule::RectText(*rt, nullptr), r.text);
        EXPECT_EQ(AdsModule::RectText(*rt, camera), r.text) << "through the camera";
    }
}

TEST_F(AdsModuleTest, MissingRectangleLogsAndCallsNoHost) {
    struct Case {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[&] { ads->ShowNative(nullptr, nullptr, "p"); }, "[AdModule]:ShowNative Rect is NULL"},
        {[&] { ads->ShowFloat(nullptr, nullptr, "p"); }, "[AdModule]:ShowFloat Rect is NULL"},
        {[&] { ads->ShowBox(nullptr, nullptr, "p"); }, "[AdModule]:ShowBox Rect is NULL"},
    };
    for (const Case& c : cases) {
        host->ClearCalls();
        engine::LogCapture log;
        c.call();
        EXPECT_TRUE(host->Calls().empty()) << c.line;
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.line;
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
}

// Records what the module asks of the house-ad service.
class RecordingHouseAds final : public client::HouseAds {
public:
    explicit RecordingHouseAds(std::vector<std::string>& log) : _log(log) {}
    void Start() override { _log.push_back("start"); }
    void Show(std::function<void(bool)> onReward) override {
        _log.push_back("show");
        onReward(true);
    }
    void FetchNext() override { _log.push_back("next"); }

private:
    std::vector<std::string>& _log;
};

TEST_F(AdsModuleTest, HouseAdsServeOnlyInTVMode) {
    std::vector<std::string> calls;
    ads->SetHouseAds(std::make_unique<RecordingHouseAds>(calls));
    int rewarded = 0;
    client->Config->TVMode = false;
    ads->Ready();
    ads->ShowZunoAd([&](bool) { ++rewarded; });
    ads->CloseZunoAd();
    EXPECT_FALSE(ads->IsZunoAdReady());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rewarded, 0) << "outside TV mode the callback is never called";

    client->Config->TVMode = true;
    ads->Ready();
    ads->ShowZunoAd([&](bool ok) { rewarded += ok ? 1 : 0; });
    ads->CloseZunoAd();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "show", "next"}));
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(ads->ZunoAdInfo(), nullptr);

    // The default service has no ad to show and says so; it answers readiness from the
    // configured hiding schedule.
    ads->SetHouseAds(nullptr);
    std::vector<bool> answers;
    ads->ShowZunoAd([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    engine::DateTime utc;
    utc.year = 2027, utc.month = 1, utc.day = 6, utc.hour = 10;  // a Wednesday
    engine::SystemClock::SetManual(engine::SystemClock::FromUtc(utc), 0);
    client->Config->AdHideTime = nullptr;
    EXPECT_TRUE(ads->IsZunoAdReady()) << "no schedule";
    client->Config->AdHideTime = framework::JArray::Parse("[[1,5],[9,18]]");
    EXPECT_FALSE(ads->IsZunoAdReady());
    client->Config->AdHideTime = framework::JArray::Parse("[[6,0],[9,18]]");
    EXPECT_TRUE(ads->IsZunoAdReady()) << "weekend window";
    engine::SystemClock::UseSystem();
}

}  // namespace
