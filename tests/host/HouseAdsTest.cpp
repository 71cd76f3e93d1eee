// House ads against a fault-injecting loopback peer: the answers read, the ad held, the reward
// claimed once, the pictures loaded through the cache, and the dialog's controls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ServiceBases.h"
#include "client/ads/AdsModule.h"
#include "client/ads/ZunoAdDialog.h"
#include "client/ads/ZunoAds.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/PersistentData.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/json/JToken.h"
#include "framework/resources/HttpManager.h"
#include "framework/resources/UResources.h"
#include "framework/ui/CommonTip.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"

namespace {

using client::ZunoAdDialog;
using client::ZunoAdInfoPtr;
using client::ZunoAds;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The message the token model throws for what `read` does.
template <class F>
std::string TokenMessage(F read) {
    try {
        read();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

class HouseAdsTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        auto& s = server.server();
        s.Post(R"(/api/Adv/(get_adv|get_adv_reward))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   std::string body;
                   int status = 200;
                   {
                       std::lock_guard lock(mutex);
                       requests.push_back(req.path + "?" + req.body);
                       const bool reward = req.matches[1] == "get_adv_reward";
                       body = reward ? rewardAnswer : adAnswers.empty() ? adAnswer : adAnswers.front();
                       if (!reward && !adAnswers.empty()) adAnswers.erase(adAnswers.begin());
                       status = reward ? 200 : adStatus;
                   }
                   // The first of two overlapping fetches answers last.
                   if (slowFirst.exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(400));
                   res.status = status;
                   res.set_content(body, "application/json");
               });
        s.Get(R"(/pic/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            ++pictureGets;
            if (req.matches[1] == "missing") {
                res.status = 404;
                return;
            }
            res.set_content(picture, "image/png");
        });
        picture = ReadFile(std::filesystem::path(HM_SOURCE_DIR) / "backend/assets/houseads/ad1.png");
        ASSERT_FALSE(picture.empty());
        client::ServiceBases bases;
        bases.houseAds = server.Start();
        client::ServiceBases::Install(bases);
        engine::PersistentData::SetPath(dataDir.Path());
        c = StartClient();
        c->Config->ZunoAppID = "zapp-1";
        menu = MakeMenu();
    }
    void TearDown() override { server.Stop(); }

    std::string Ad(int id, int type, const std::string& img) {
        return R"({"code":1,"data":{"id":)" + std::to_string(id) + R"(,"type":)" + std::to_string(type) +
               R"(,"url":"https://example.com/ad)" + std::to_string(id) + R"(","img":")" + img + R"("}})";
    }
    std::string Pic(const char* name) { return server.Base() + "/pic/" + name + ".png"; }
    void Answer(std::string ad, std::string reward = R"({"code":1,"data":{"reward":true}})") {
        std::lock_guard lock(mutex);
        adAnswer = std::move(ad);
        rewardAnswer = std::move(reward);
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    size_t Count(const std::string& path) {
        size_t n = 0;
        for (const auto& r : Requests()) n += r.starts_with(path + "?") ? 1 : 0;
        return n;
    }
    std::string Tip() {
        auto* tip = framework::CommonTip::Instance();
        return tip && tip->text ? tip->text->text : std::string();
    }
    // Turns TV mode on and lets the advertising module make its service and fetch the first ad.
    void StartTV() {
        c->Config->TVMode = true;
        c->Ads->Ready();
        EXPECT_TRUE(testsupport::StepUntil(*engine, [&] {
            return Count("/api/Adv/get_adv") == 1 && framework::HttpManager::Ins().Count() == 0;
        }));
    }
    ZunoAdInfoPtr Held() { return c->Ads->CurrentZunoAd(); }
    // Opens the dialog through the module and waits for its picture load.
    ZunoAdDialog* Open(std::vector<int>& rewards) {
        c->Ads->ShowZunoAd([&rewards](bool ok) { rewards.push_back(ok ? 1 : 0); });
        testsupport::StepUntil(*engine, [&] {
            ZunoAdDialog* d = ZunoAdDialog::Opened();
            return d && d->info && !d->info->loading();
        });
        Frames(1);
        return ZunoAdDialog::Opened();
    }
    bool Active(const engine::Component* part) { return part && part->node()->activeInHierarchy(); }
    bool Active(const engine::Node* part) { return part && part->activeInHierarchy(); }

    testsupport::BasicLoopbackServer<> server;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<std::string> adAnswers;
    std::string adAnswer = R"({"code":0,"msg":"no ad"})";
    std::string rewardAnswer = R"({"code":1,"data":{"reward":true}})";
    int adStatus = 200;
    std::atomic<bool> slowFirst{false};
    std::atomic<int> pictureGets{0};
    std::string picture;
    client::Client* c = nullptr;
    hosttest::TestMenu* menu = nullptr;
};

TEST_F(HouseAdsTest, FetchAnswersAreReadAndAFailureKeepsThePreviousAd) {
    Answer(R"({"code":1,"data":{"id":7,"type":2,"url":"u","img":"i"}})");
    StartTV();
    ZunoAdInfoPtr ad = Held();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->ID, 7);
    EXPECT_EQ(ad->ADType, client::ZunoAdType::View);
    EXPECT_EQ(ad->ADUrl, "u");
    EXPECT_EQ(ad->ImageUrl, "i");
    EXPECT_FALSE(ad->IsRewarded);
    EXPECT_EQ(ad->texturePath, dataDir.Path().string() + "/ADImages/7");
    EXPECT_EQ(c->Ads->ZunoAdInfo()->ToString(), R"({"id":7,"type":2,"url":"u","img":"i","rewarded":false})");
    EXPECT_EQ(Requests()[0], "/api/Adv/get_adv?app_id=zapp-1&udid=" + c->Native->GetDeviceID());

    using framework::JObject;
    struct Case {
        std::string answer;
        int status;
        std::string error;  // exact, or "" for a transport error (checked against the log)
        bool logged;
    } cases[] = {
        {R"({"code":0,"msg":"x"})", 200, "x", false},
        {R"({"code":"0","msg":"code as text"})", 200,
         TokenMessage([] { (*JObject::Parse(R"({"code":"0"})"))["code"]->AsInt(); }), true},
        {"[]", 200, ZunoAds::EMPTY_ANSWER, false},
        {"", 200, ZunoAds::EMPTY_ANSWER, false},
        {"not json", 200, ZunoAds::EMPTY_ANSWER, false},
        {R"({"code":1})", 200, TokenMessage([] { (*JObject::Parse(R"({"code":1})"))["data"]->AsObject(); }),
         true},
        {R"({"code":1,"data":{"type":1,"url":"u","img":"i"}})", 200,
         TokenMessage([] { (*JObject::Parse(R"({"type":1})"))["id"]->AsInt(); }), true},
        {R"({"msg":"no code"})", 200, TokenMessage([] { (*JObject::Parse("{}"))["code"]->AsInt(); }), true},
        {R"({"code":2})", 200, TokenMessage([] { (*JObject::Parse("{}"))["msg"]->AsString(); }), true},
        {R"({"code":1,"data":{}})", 500, "", true},
    };
    for (const Case& k : cases) {
        Answer(k.answer);
        adStatus = k.status;
        engine::LogCapture log;
        bool done = false, ok = true;
        std::string error;
        client::ZunoAds service;
        service.AdInfo = Held();
        service.GetAd([&](bool o, const ZunoAdInfoPtr& info, const std::string& e) {
            done = true, ok = o, error = e;
            EXPECT_EQ(info, nullptr);
        });
        ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return done; })) << k.answer;
        EXPECT_FALSE(ok) << k.answer;
        if (k.error.empty()) {
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, error)) << "the transport error is logged";
        } else {
            EXPECT_EQ(error, k.error) << k.answer;
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, k.logged) << k.answer;
        EXPECT_EQ(service.AdInfo, Held()) << "a failed fetch keeps the previous ad: " << k.answer;
        EXPECT_EQ(service.AdInfo->ID, 7);
    }
}

TEST_F(HouseAdsTest, OverlappingFetchesAreNotSerialisedAndTheLastAnswerWins) {
    StartTV();
    EXPECT_EQ(Held(), nullptr) << "the first fetch failed";
    adAnswers = {Ad(1, 1, ""), Ad(2, 1, "")};
    slowFirst = true;
    c->Ads->CloseZunoAd();
    Frames(1);
    c->Ads->CloseZunoAd();
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return Held() && Held()->ID == 2; }));
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return Held()->ID == 1; }))
        << "the slow first request answered last and replaced the ad";
}

TEST_F(HouseAdsTest, ClaimingMarksTheAdRewardedOnceAndReportsEveryAnswer) {
    Answer(Ad(3, 1, ""), R"({"code":1,"data":{}})");
    StartTV();
    std::vector<int> rewards;
    ZunoAdDialog* d = Open(rewards);
    ASSERT_TRUE(d);
    EXPECT_EQ(Count("/api/Adv/get_adv"), 1u) << "a held ad that is not rewarded opens without a fetch";

    // A reward answer without "reward": rewarded first, then the failure with the token model's message.
    d->btnReward->Click();
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, std::vector<int>{0});
    EXPECT_TRUE(Held()->IsRewarded);
    EXPECT_EQ(Tip(), TokenMessage([] { (*framework::JObject::Parse("{}"))["reward"]->AsBool(); }));
    EXPECT_EQ(ZunoAdDialog::Opened(), d) << "the dialog stays open";
    EXPECT_EQ(Requests().back(),
              "/api/Adv/get_adv_reward?app_id=zapp-1&udid=" + c->Native->GetDeviceID() + "&adv_id=3");

    // Claiming a rewarded ad only shows the tip.
    const size_t sent = Requests().size();
    d->btnReward->Click();
    Frames(3);
    EXPECT_EQ(Tip(), ZunoAdDialog::ALREADY_REWARDED);
    EXPECT_EQ(Requests().size(), sent);
    EXPECT_EQ(rewards.size(), 1u);

    // ShowZunoAd on a rewarded ad fetches a new one; a failed claim shows the service's text.
    Answer(Ad(4, 2, ""), R"({"code":0,"msg":"busy"})");
    menu->Back(true);
    Frames(1);
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return Held()->ID == 4; }));
    rewards.clear();
    d = Open(rewards);
    ASSERT_TRUE(d);
    d->btnReward->Click();
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, std::vector<int>{0});
    EXPECT_EQ(Tip(), "busy");
    EXPECT_FALSE(Held()->IsRewarded);
    EXPECT_EQ(ZunoAdDialog::Opened(), d);

    // Granted: the dialog closes, onReward(true), and the close fetches the next ad.
    Answer(Ad(5, 1, ""), R"({"code":1,"data":{"reward":true}})");
    const size_t fetches = Count("/api/Adv/get_adv");
    d->btnReward->Click();
    d->btnReward->Click();  // a second press while the claim is in flight sends nothing more
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return rewards.size() == 2; }));
    Frames(2);
    EXPECT_EQ(rewards, (std::vector<int>{0, 1}));
    EXPECT_EQ(Count("/api/Adv/get_adv_reward"), 3u);
    EXPECT_EQ(ZunoAdDialog::Opened(), nullptr);
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return Held()->ID == 5; }));
    EXPECT_EQ(Count("/api/Adv/get_adv"), fetches + 1);
}

TEST_F(HouseAdsTest, PicturesComeOnceThroughTheCacheAndAnEmptyAddressShowsNone) {
    Answer(Ad(8, 1, ""));
    StartTV();
    std::vector<int> rewards;
    c->Ads->ShowZunoAd([&](bool ok) { rewards.push_back(ok); });
    ZunoAdDialog* d = ZunoAdDialog::Opened();
    ASSERT_TRUE(d) << "no picture to load: the dialog opens at once";
    EXPECT_FALSE(Active(d->img.Get()));
    EXPECT_FALSE(Active(d->QRCode.Get()));
    EXPECT_TRUE(Active(d->goInstall.Get()));
    EXPECT_FALSE(Active(d->goView.Get()));
    EXPECT_EQ(Held()->ADTexture, nullptr);
    EXPECT_EQ(Held()->QRCodeTexture, nullptr);
    EXPECT_EQ(pictureGets, 0);

    // A picture: downloaded, its QR code made, the download cached under texturePath.
    Answer(Ad(9, 2, Pic("ad")));
    menu->Back(true);
    Frames(1);
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return Held() && Held()->ID == 9; }));
    d = Open(rewards);
    ASSERT_TRUE(d);
    ZunoAdInfoPtr first = Held();
    ASSERT_TRUE(first->ADTexture);
    ASSERT_TRUE(first->QRCodeTexture);
    EXPECT_EQ(d->img->sprite, first->ADTexture);
    EXPECT_EQ(d->QRCode->sprite, first->QRCodeTexture);
    EXPECT_TRUE(Active(d->img.Get()));
    EXPECT_TRUE(Active(d->goView.Get()));
    EXPECT_FALSE(Active(d->goInstall.Get()));
    EXPECT_EQ(pictureGets, 1);
    EXPECT_TRUE(
        std::filesystem::exists(framework::UResources::AssetFile(first->texturePath, first->ImageUrl)));
    menu->Back(true);
    Frames(1);

    // The same ad fetched again is a new object: its picture now comes from the cache.
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return Held() != first; }));
    d = Open(rewards);
    ASSERT_TRUE(d && Held()->ADTexture);
    EXPECT_EQ(pictureGets, 1);
    Held()->LoadADTexture();
    EXPECT_EQ(pictureGets, 1) << "loaded once per ad";

    // A failed download: logged, no picture, no QR code.
    Answer(Ad(10, 1, Pic("missing")));
    menu->Back(true);
    Frames(1);
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return Held()->ID == 10; }));
    engine::LogCapture log;
    d = Open(rewards);
    ASSERT_TRUE(d);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Download Texture Fail! Error:"));
    EXPECT_EQ(Held()->ADTexture, nullptr);
    EXPECT_EQ(Held()->QRCodeTexture, nullptr);
    EXPECT_FALSE(Active(d->img.Get()));
    EXPECT_FALSE(Active(d->QRCode.Get()));

    // An address that is not a web address is never read.
    Held()->ImageUrl = "file:///etc/hostname";
    Held()->LoadADTexture();
    EXPECT_EQ(Held()->ADTexture, nullptr);
    EXPECT_TRUE(rewards.empty());
}

TEST_F(HouseAdsTest, TheDialogOpensOnlyOnAnAdAndItsBackButtonWaitsThreeSeconds) {
    StartTV();
    std::vector<int> rewards;
    // No ad held: the dialog itself opens nothing; ShowZunoAd fetches, fails and says so.
    ZunoAdDialog::Show([&](bool ok) { rewards.push_back(ok); });
    Frames(1);
    EXPECT_EQ(ZunoAdDialog::Opened(), nullptr);
    EXPECT_TRUE(rewards.empty());
    c->Ads->ShowZunoAd([&](bool ok) { rewards.push_back(ok); });
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, std::vector<int>{0});
    EXPECT_EQ(Tip(), "no ad");
    EXPECT_EQ(ZunoAdDialog::Opened(), nullptr);

    Answer(Ad(11, 1, ""));
    rewards.clear();
    ZunoAdDialog* d = Open(rewards);
    ASSERT_TRUE(d) << "the fetch behind the waiting indicator opened it";
    EXPECT_FALSE(Active(d->btnBack.Get()));
    for (int i = 0; i < 170; ++i) engine->Step(1.0f / 60.0f);
    EXPECT_FALSE(Active(d->btnBack.Get())) << "still hidden before 3 s";
    for (int i = 0; i < 15; ++i) engine->Step(1.0f / 60.0f);
    ASSERT_TRUE(Active(d->btnBack.Get()));

    // Back closes without a reward answer; the close fetches the next ad in TV mode only.
    const size_t fetches = Count("/api/Adv/get_adv");
    d->btnBack->Click();
    Frames(1);
    EXPECT_EQ(ZunoAdDialog::Opened(), nullptr);
    EXPECT_TRUE(testsupport::StepUntil(*engine, [&] { return Count("/api/Adv/get_adv") == fetches + 1; }));
    d = Open(rewards);
    ASSERT_TRUE(d);
    c->Config->TVMode = false;
    menu->Back(true);
    testsupport::StepFor(*engine, std::chrono::milliseconds(200));
    EXPECT_EQ(ZunoAdDialog::Opened(), nullptr);
    EXPECT_EQ(Count("/api/Adv/get_adv"), fetches + 1) << "outside TV mode a close fetches nothing";
    EXPECT_TRUE(rewards.empty());
}

}  // namespace

namespace {

TEST_F(HouseAdsTest, TheHidingScheduleIsReadAgainAtEveryCheck) {
    StartTV();
    engine::DateTime utc;
    utc.year = 2027, utc.month = 1, utc.day = 6, utc.hour = 10;  // a Wednesday
    engine::SystemClock::SetManual(engine::SystemClock::FromUtc(utc), 0);
    c->Config->AdHideTime = nullptr;
    EXPECT_TRUE(c->Ads->IsZunoAdReady()) << "no schedule";
    c->Config->AdHideTime = framework::JArray::Parse("[[1,5],[9,18]]");
    EXPECT_FALSE(c->Ads->IsZunoAdReady());
    c->Config->AdHideTime = framework::JArray::Parse("[[6,0],[9,18]]");
    EXPECT_TRUE(c->Ads->IsZunoAdReady()) << "a configuration change counts at the next check";
    engine::SystemClock::UseSystem();
}

}  // namespace
