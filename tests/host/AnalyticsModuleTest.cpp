#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/ServiceBases.h"
#include "client/analytics/AnalytcsModule.h"
#include "client/analytics/OrbalCenter.h"
#include "client/analytics/StatEvent.h"
#include "client/iap/IAPModule.h"
#include "engine/crypto/Crypto.h"
#include "engine/platform/PersistentData.h"
#include "engine/time/SystemClock.h"
#include "engine/web/Reachability.h"
#include "framework/json/JToken.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/RawHttpPeer.h"

namespace {

using client::HostMap;
using client::HostMapValue;
using client::OrbalCenter;
using client::StatEvent;
using host::FakeHost;

class AnalyticsModuleTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    AnalyticsModuleTest() {
        engine::SystemClock::SetManual(1'700'000'000, 0);
        engine::PersistentData::SetPath(dataDir.Path());
        host->SetResult("getDeviceID", std::string("dev-42"));
        host->SetResult("getPkgType", std::string("desktop-test"));
        host->SetResult("getDeviceInfo", std::string(R"({"os":"linux"})"));
    }
    // The entries of the report event calls since the last look, by event.
    std::map<std::string, std::string> LastReport(const std::string& event) {
        for (auto it = host->Calls().rbegin(); it != host->Calls().rend(); ++it) {
            if (it->method != "reportEvent" || FakeHost::StringArg(*it, 0) != event) continue;
            std::map<std::string, std::string> out;
            for (auto& [k, v] : std::get<HostMap>(it->args.at(1)).entries)
                out[k] = std::visit(
                    [](const auto& x) -> std::string {
                        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                            return "s:" + x;
                        else if constexpr (std::is_same_v<std::decay_t<decltype(x)>, int32_t>)
                            return "i:" + std::to_string(x);
                        else
                            return "d:" + std::to_string(x);
                    },
                    v);
            return out;
        }
        return {{"missing", event}};
    }
};

TEST_F(AnalyticsModuleTest, EventsKeepTextsAndNumbersAndTurnFlagsIntoText) {
    client::Client* c = StartClient();
    ASSERT_TRUE(c->Analytcs);
    c->Analytcs->Event("e", std::nullopt,
                       client::StatParams{{"s", std::string("txt")},
                                          {"b", true},
                                          {"i8", std::int8_t(-3)},
                                          {"u16", std::uint16_t(65535)},
                                          {"i32", std::int32_t(7)},
                                          {"u32", std::uint32_t(4'000'000'000u)},
                                          {"f", 1.5f},
                                          {"dec", *engine::decimal::Parse("12.50")}});
    EXPECT_EQ(LastReport("e"), (std::map<std::string, std::string>{{"s", "s:txt"},
                                                                   {"b", "s:True"},
                                                                   {"i8", "i:-3"},
                                                                   {"u16", "i:65535"},
                                                                   {"i32", "i:7"},
                                                                   {"u32", "d:4000000000.000000"},
                                                                   {"f", "d:1.500000"},
                                                                   {"dec", "d:12.500000"}}));
    c->Analytcs->Event("none", std::string("label"), std::nullopt);
    EXPECT_TRUE(LastReport("none").empty());
}

TEST_F(AnalyticsModuleTest, TheCatalogueHasFifteenDistinctEventsRaisedThroughTheModule) {
    std::set<std::string> ids;
    for (const StatEvent* e : StatEvent::All()) ids.insert(e->id());
    EXPECT_EQ(ids.size(), 15u);
    EXPECT_EQ(StatEvent::Find("钻石"), &StatEvent::Diamond);
    EXPECT_EQ(StatEvent::Find("nope"), nullptr);

    StatEvent::QuickBuy.Trigger(client::StatParams{{"解锁等级", std::string("3")}});
    EXPECT_TRUE(host->CallsOf("reportEvent").empty()) << "no client: nothing is raised";
    StartClient();
    StatEvent::QuickBuy.Trigger(client::StatParams{{"解锁等级", std::string("3")}});
    EXPECT_EQ(LastReport("快速购买"), (std::map<std::string, std::string>{{"解锁等级", "s:3"}}));
}

TEST_F(AnalyticsModuleTest, StartingSignsTheDeviceInAndTheFirstUploadCarriesTheAppIdentity) {
    std::mutex mutex;
    std::vector<std::string> bodies, others;
    testsupport::RawHttpPeer peer([&](const testsupport::RawHttpPeer::Request& req) {
        if (req.method == "POST") {
            std::lock_guard lock(mutex);
            (req.path == "/api/report/upload" ? bodies : others)
                .push_back(req.path + " " + engine::Deflate::Inflate(req.body).value_or("?"));
        }
        testsupport::RawHttpPeer::Response res;
        res.body = R"({"P":{}})";
        return res;
    });
    client::ServiceBases bases;
    bases.center = peer.Start();
    client::ServiceBases::Install(bases);

    client::Client* c = StartClient();
    EXPECT_TRUE(OrbalCenter::Started());
    EXPECT_EQ(OrbalCenter::CurUid(), "dev-42");
    EXPECT_EQ(OrbalCenter::LogCount(), 2) << "open and login";
    EXPECT_EQ(c->Config->FeedbackURL,
              bases.center + "/feedback?appId=" + c->Config->OrbalAppID + "&udid=dev-42&uid=dev-42");
    EXPECT_EQ(c->Config->CheckUpdateURL, bases.center + "/api/update/check");

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        engine->Step(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard lock(mutex);
        if (!bodies.empty() && !OrbalCenter::IsSendingLog()) break;
    }
    std::vector<std::string> sent;
    {
        std::lock_guard lock(mutex);
        sent = bodies;
    }
    ASSERT_EQ(sent.size(), 1u);
    auto p = (*framework::JObject::Parse(sent[0].substr(sent[0].find(' ') + 1)))["P"];
    EXPECT_EQ((*p)["appId"]->OptString(), c->Config->OrbalAppID);
    EXPECT_FALSE(c->Config->OrbalAppID.empty());
    EXPECT_EQ((*p)["pkgType"]->OptString(), "desktop-test");
    EXPECT_EQ((*p)["pkgVersion"]->OptString(), std::to_string(c->Config->VersionCode) + ".-1");
    EXPECT_EQ((*p)["udid"]->OptString(), "dev-42");
    EXPECT_EQ((*p)["info"]->ToString(), R"({"os":"linux"})");
    EXPECT_EQ((*p)["logs"]->AsArray()->Count(), 2);
    EXPECT_TRUE(host->LastCall("getPkgType"));

    // The purchase module's orders go through the centre's envelope.
    ASSERT_TRUE(c->IAP->Backend());
    EXPECT_EQ(c->IAP->Backend()->Uid(), "dev-42");
    std::optional<std::string> answer;
    c->IAP->Backend()->Request("Order.GetList", nullptr,
                               [&](framework::JTokenPtr got) { answer = got ? got->ToString() : "none"; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!answer && std::chrono::steady_clock::now() < until) {
        engine->Step(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(answer, "{}") << "the answer's \"P\"";
    {
        std::lock_guard lock(mutex);
        ASSERT_FALSE(others.empty());
        EXPECT_EQ(
            others.back(),
            R"(/api/order/getlist {"P":{"appId":"hangar-merge","pkgType":"desktop-test","udid":"dev-42","uid":"dev-42"}})");
    }
    peer.Stop();
}

TEST_F(AnalyticsModuleTest, WithoutACentreThePurchaseModuleKeepsThePackagedList) {
    client::Client* c = StartClient();
    EXPECT_EQ(c->IAP->Backend(), nullptr);
}

}  // namespace
