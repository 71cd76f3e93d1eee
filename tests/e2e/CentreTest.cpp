#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Driver.h"
#include "engine/crypto/Crypto.h"
#include "framework/json/JToken.h"
#include "tests/e2e/DriverFixture.h"
#include "tests/support/RawHttpPeer.h"

namespace {

using framework::JObject;
using framework::JObjectPtr;
using framework::JTokenPtr;

class CentreTest : public e2e::DriverFixture {
protected:
    // The report calls of the dump's host calls: "event map-text".
    static std::vector<std::string> Reports(const JObjectPtr& dump) {
        std::vector<std::string> out;
        JTokenPtr calls = (*dump)["hostCalls"];
        for (int i = 0; i < calls->Count(); ++i) {
            JTokenPtr c = (*calls)[i];
            if ((*c)["method"]->OptString() != "reportEvent") continue;
            out.push_back((*(*c)["args"])[0]->OptString() + " " + (*(*c)["args"])[1]->OptString());
        }
        return out;
    }
    static int PlaneAt(const JObjectPtr& dump) {
        for (int i = 0; i < (*dump)["places"]->Count(); ++i)
            if (Content(dump, i) == "plane") return i;
        return -1;
    }
};

TEST_F(CentreTest, HangarCallSitesRaiseTheirCatalogueEventsAndTheCentreKeepsItsLogOnDisk) {
    Advance(1.0);
    auto start = Dump();
    JTokenPtr centre = (*start)["centre"];
    EXPECT_TRUE((*centre)["started"]->OptBool(false));
    EXPECT_EQ((*centre)["sessionId"]->OptString().size(), 32u);
    EXPECT_FALSE((*centre)["uid"]->IsNull()) << "the device's account is signed in";
    EXPECT_EQ((*centre)["logEntries"]->OptInt(-1), 2) << "open and login";
    EXPECT_EQ((*centre)["logFiles"]->OptInt(-1), 1);
    EXPECT_EQ((*centre)["uploadsSent"]->OptInt(-1), 0) << "no back end: nothing is sent";
    EXPECT_EQ((*centre)["heartbeat"]->OptInt(-1), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "orbal" / "session"));

    auto before = start;
    const int occupied = PlaneAt(before);
    TapBuy();
    Advance(0.5);
    auto bought = Dump();
    EXPECT_EQ(Reports(bought), (std::vector<std::string>{"快速购买 {解锁等级=1}"}));
    int plane = -1;
    for (int i = 0; i < (*bought)["places"]->Count(); ++i)
        if (Content(bought, i) == "plane" && i != occupied) plane = i;
    ASSERT_GE(plane, 0);
    Do(R"({"cmd":"drag","from":)" + std::to_string(plane) + R"(,"to":"sell"})");
    Advance(1.0);
    EXPECT_EQ(Reports(Dump()), (std::vector<std::string>{"飞机出售 {解锁等级=1}"}));
}

TEST_F(CentreTest, WithABackEndTheLogIsUploadedAndTheDumpCountsIt) {
    std::mutex mutex;
    std::vector<std::string> bodies;
    testsupport::RawHttpPeer peer([&](const testsupport::RawHttpPeer::Request& req) {
        testsupport::RawHttpPeer::Response res;
        if (req.method == "POST" && req.path == "/api/report/upload") {
            std::lock_guard lock(mutex);
            bodies.push_back(engine::Deflate::Inflate(req.body).value_or("?"));
            res.body = R"({"P":{"hbTime":60}})";
        } else if (req.method == "POST") {
            res.body = R"({"P":[]})";  // the purchase module's order list, empty
        }
        return res;
    });
    app::GameSettings settings;
    settings.dataDir = dir.Path();
    settings.seed = 7;
    settings.services.center = peer.Start();
    driver.reset();
    driver = std::make_unique<app::Driver>(settings);
    ASSERT_TRUE((*driver->Boot())["ok"]->OptBool(false));

    JTokenPtr centre;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        Advance(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        centre = (*Dump())["centre"];
        if ((*centre)["uploadsSent"]->OptInt(0) == 1 && !(*centre)["uploading"]->OptBool(true)) break;
    }
    EXPECT_EQ((*centre)["uploadsSent"]->OptInt(-1), 1);
    EXPECT_EQ((*centre)["logFiles"]->OptInt(-1), 0) << "delivered";
    EXPECT_EQ((*centre)["heartbeat"]->OptInt(-1), 60);
    std::lock_guard lock(mutex);
    ASSERT_EQ(bodies.size(), 1u);
    JObjectPtr p = (*JObject::Parse(bodies[0]))["P"]->GetObject();
    ASSERT_TRUE(p);
    EXPECT_EQ((*p)["appId"]->OptString(), "hangar-merge");
    auto logs = (*p)["logs"]->AsArray();
    ASSERT_EQ(logs->Count(), 2);
    EXPECT_EQ((*(*logs)[0])["type"]->OptString(), "open");
    EXPECT_EQ((*(*logs)[1])["type"]->OptString(), "login");
    EXPECT_EQ((*(*logs)[0])["sid"]->OptString(), (*centre)["sessionId"]->OptString());
    driver.reset();
    peer.Stop();
}

}  // namespace
