// A house ad in TV mode against the development back-end: fetched at start, shown with its
// picture and QR code, its reward claimed once by a tap; a second claim of the same ad is refused
// on the device without a request, and the back-end's database holds one reward row.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/Driver.h"
#include "app/NodeLookup.h"
#include "backend/Backend.h"
#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/ads/ZunoAdDialog.h"
#include "engine/core/Node.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/json/JToken.h"
#include "framework/ui/CommonTip.h"
#include "tests/e2e/BackendDriverFixture.h"

namespace e2e {
namespace {

class HouseAd : public BackendDriverFixture {
protected:
    void Configure(app::GameSettings& settings) override { settings.services.tvMode = true; }
    framework::JObjectPtr HouseAdState() {
        return (*driver->ExecuteLineResult(R"({"cmd":"dump"})"))["houseAd"]->AsObject();
    }
    framework::JObjectPtr TapReward() {
        client::ZunoAdDialog* d = client::ZunoAdDialog::Opened();
        EXPECT_TRUE(d);
        if (!d) return nullptr;
        EXPECT_EQ(app::NodeLookup::Find("ZunoAdDialog/Panel/Reward"), d->btnReward->node());
        return driver->ExecuteLineResult(R"({"cmd":"tap","path":"ZunoAdDialog/Panel/Reward"})");
    }
    // Claims the back-end has received so far (a 1 ms delay fault counts them down).
    int ClaimsLeft() {
        auto rule = (*server->faults().ToJson())["/api/Adv/get_adv_reward"];
        return rule->IsObject() ? (*rule)["times"]->OptInt(0) : 0;
    }
    std::int64_t RewardRows() { return Db("SELECT count(*) FROM house_ad_rewards"); }
    std::string Tip() {
        auto* tip = framework::CommonTip::Instance();
        return tip && tip->text ? tip->text->text : std::string();
    }
};

TEST_F(HouseAd, TheAdFetchedAtStartPaysOnceAndASecondClaimIsRefusedWithoutARequest) {
    ASSERT_TRUE(RunUntil([&] { return HouseAdState()->Get("ad")->IsObject(); })) << "fetched at start";
    auto state = HouseAdState();
    EXPECT_TRUE(state->Get("tvMode")->OptBool(false)) << "the settings switch";
    EXPECT_EQ(state->Get("ad")->ToString(),
              R"({"id":1,"type":1,"rewarded":false,"picture":false,"qr":false})");
    EXPECT_FALSE(state->Get("dialogOpen")->OptBool(true));

    std::vector<bool> rewards;
    client::Client::Ins()->Ads->ShowZunoAd([&](bool ok) { rewards.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] {
        auto s = HouseAdState();
        return s->Get("dialogOpen")->OptBool(false) && s->Get("ad")->Get("qr")->OptBool(false);
    })) << HouseAdState()->ToString();
    EXPECT_TRUE(HouseAdState()->Get("ad")->Get("picture")->OptBool(false));

    backend::FaultRule counter;
    counter.kind = backend::FaultRule::Kind::Delay;
    counter.delayMs = 1;
    counter.times = 100;
    server->faults().Set("/api/Adv/get_adv_reward", counter);
    // The fetch the close makes fails, so the rewarded ad stays held.
    backend::FaultRule fail;
    fail.kind = backend::FaultRule::Kind::Http500;
    fail.times = 1;
    server->faults().Set("/api/Adv/get_adv", fail);

    auto tapped = TapReward();
    ASSERT_TRUE(tapped && (*tapped)["ok"]->OptBool(false)) << (tapped ? tapped->ToString() : "");
    ASSERT_TRUE(RunUntil([&] { return !rewards.empty(); }));
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(ClaimsLeft(), 99);
    ASSERT_TRUE(RunUntil([&] { return !HouseAdState()->Get("dialogOpen")->OptBool(true); }));
    ASSERT_TRUE(RunUntil([&] { return server->faults().ToJson()->Get("/api/Adv/get_adv")->IsNone(); }))
        << "the close fetched the next ad";
    driver->ExecuteLineResult(R"({"cmd":"advance","frames":10})");
    EXPECT_EQ(HouseAdState()->Get("ad")->ToString(),
              R"({"id":1,"type":1,"rewarded":true,"picture":true,"qr":true})")
        << "the failed fetch kept the ad";

    // The same ad again: the claim is refused on the device.
    client::ZunoAdDialog::Show([&](bool ok) { rewards.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return HouseAdState()->Get("dialogOpen")->OptBool(false); }));
    TapReward();
    driver->ExecuteLineResult(R"({"cmd":"advance","frames":30})");
    EXPECT_EQ(Tip(), client::ZunoAdDialog::ALREADY_REWARDED);
    EXPECT_EQ(ClaimsLeft(), 99) << "no request";
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(RewardRows(), 1);
}

}  // namespace
}  // namespace e2e
