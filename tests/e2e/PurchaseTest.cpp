// Buying diamonds in the ruby shop through the desktop checkout against the development back-end:
// the order is created there, paid by the simulated store, and its goods credited once from the
// fetched result; a cancelled checkout credits nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/Driver.h"
#include "backend/Backend.h"
#include "client/Client.h"
#include "client/iap/IAPModule.h"
#include "engine/core/Node.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/RecycleScrollList.h"
#include "framework/json/JToken.h"
#include "game/rewards/RubyShop.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

class Purchase : public ::testing::Test {
protected:
    void SetUp() override {
        backend::BackendOptions options;
        options.port = 0;
        options.dataDir = work.Path() / "backend";
        std::string error;
        server = backend::Backend::Start(options, error);
        ASSERT_TRUE(server) << error;
        app::GameSettings settings;
        settings.dataDir = work.Path() / "game";
        settings.services = client::ServiceBases::All(server->Url());
        driver = std::make_unique<app::Driver>(settings);
        ASSERT_TRUE((*driver->Boot())["ok"]->OptBool(false));
    }
    void TearDown() override {
        driver.reset();
        if (server) server->Stop();
        engine::SystemClock::UseSystem();
    }
    framework::JObjectPtr Dump() { return driver->ExecuteLineResult(R"({"cmd":"dump"})"); }
    // Frames in real time (the transfers are real) until done() or 15 s.
    bool RunUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            driver->ExecuteLineResult(R"({"cmd":"advance","frames":2})");
        }
        return done();
    }
    int64_t Rubies() { return (*Dump())["rubies"]->OptLong(-1); }
    bool CheckoutOpen() { return (*Dump())["checkout"]->IsObject(); }

    testsupport::TempDir work;
    std::unique_ptr<backend::Backend> server;
    std::unique_ptr<app::Driver> driver;
};

TEST_F(Purchase, OnePaidOrderCreditsItsDiamondsOnceAndACancelledOneNothing) {
    ASSERT_TRUE(RunUntil([] { return client::Client::IsInited(); }));
    client::IAPModule* iap = client::Client::Ins()->IAP;
    ASSERT_TRUE(iap->Backend()) << "with a centre the orders go to the back end";
    game::RubyShop::Show();
    ASSERT_TRUE(RunUntil([] { return game::RubyShop::Ins && game::RubyShop::Ins->ProductCount() == 6; }));
    const int64_t before = Rubies();
    auto buy = [](int row) {
        engine::Node* cell = game::RubyShop::Ins->scroller->CellAt(row);
        ASSERT_TRUE(cell);
        cell->GetComponent<game::RubyItem>()->OnClick();
    };
    buy(1);  // 300 diamonds
    ASSERT_TRUE(RunUntil([&] { return CheckoutOpen(); })) << "the order was created, the checkout shows";
    driver->ExecuteLineResult(R"({"cmd":"host","action":"pay"})");
    ASSERT_TRUE(RunUntil([&] { return Rubies() == before + 300; })) << Rubies();

    buy(0);
    ASSERT_TRUE(RunUntil([&] { return CheckoutOpen(); }));
    driver->ExecuteLineResult(R"({"cmd":"host","action":"cancelCheckout"})");
    // Any later result fetch (a restart's pending results) finds nothing more.
    driver->ExecuteLineResult(R"({"cmd":"restart","awaySeconds":5})");
    auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    RunUntil([&] { return std::chrono::steady_clock::now() > settle; });
    EXPECT_EQ(Rubies(), before + 300);
}

}  // namespace
}  // namespace e2e
