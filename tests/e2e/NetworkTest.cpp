#include <chrono>
#include <thread>

#include "engine/web/Reachability.h"
#include "tests/e2e/DriverFixture.h"
#include "tests/support/LoopbackServer.h"

namespace e2e {
namespace {

using Network = DriverFixture;

TEST_F(Network, TheDriverSwitchesReachabilityOffAcrossRestarts) {
    auto net = [](const framework::JObjectPtr& r) { return (*r)["network"]; };
    EXPECT_TRUE((*net(Dump()))["origin"]->IsNull());
    EXPECT_FALSE((*net(Dump()))["reachable"]->OptBool(true));

    testsupport::LoopbackServer server;
    server.server().Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("up", "text/plain"); });
    engine::Reachability::SetOrigin(server.Start());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!(*net(Dump()))["reachable"]->OptBool(false) && std::chrono::steady_clock::now() < end) {
        Do(R"({"cmd":"advance","frames":1})");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE((*net(Dump()))["reachable"]->OptBool(false));

    auto off = Do(R"({"cmd":"network","reachable":false})");
    EXPECT_TRUE((*net(off))["switchedOff"]->OptBool(false));
    EXPECT_FALSE((*net(off))["reachable"]->OptBool(true));
    Do(R"({"cmd":"restart"})");
    EXPECT_TRUE((*net(Do(R"({"cmd":"network"})")))["switchedOff"]->OptBool(false));
    EXPECT_FALSE((*net(Do(R"({"cmd":"network","reachable":true})")))["switchedOff"]->OptBool(true));
    EXPECT_EQ(Fails(R"({"cmd":"network","reachable":"no"})"), "\"reachable\" must be true or false");
    server.Stop();
}

}  // namespace
}  // namespace e2e
