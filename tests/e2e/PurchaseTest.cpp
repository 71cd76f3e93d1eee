// Buying diamonds in the ruby shop through the desktop checkout against the development back-end:
// the order is created there, paid by the simulated store, and its goods credited once from the
// fetched result; a cancelled checkout credits nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "app/NodeLookup.h"
#include "client/Client.h"
#include "client/iap/IAPModule.h"
#include "engine/core/Node.h"
#include "engine/ui/RecycleScrollList.h"
#include "game/rewards/RubyShop.h"
#include "tests/e2e/BackendDriverFixture.h"

namespace e2e {
namespace {

class Purchase : public BackendDriverFixture {
protected:
    int64_t Rubies() { return (*Dump())["rubies"]->OptLong(-1); }
    // Opens the ruby shop from the hangar's button and waits for the back end's products.
    void OpenShop() {
        Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/RubyShop"})");
        ASSERT_TRUE(RunUntil([] { return game::RubyShop::Ins && game::RubyShop::Ins->ProductCount() == 6; }));
    }
    // Taps the ruby shop's product cell `row` and waits for the store's checkout.
    void Buy(int row) {
        const std::string path = "ShopRuby/Panel/List/Content/RubyItem[" + std::to_string(row) + "]";
        engine::Node* cell = app::NodeLookup::Find(path);
        ASSERT_TRUE(cell);
        ASSERT_EQ(cell, game::RubyShop::Ins->scroller->CellAt(row)) << "cells are in row order";
        Do(R"({"cmd":"tap","path":")" + path + "\"}");
        ASSERT_TRUE(RunUntil([&] { return CheckoutOpen(); })) << "the order was created, the checkout shows";
    }
    bool CheckoutOpen() { return (*Dump())["checkout"]->IsObject(); }
    framework::JTokenPtr Purchases() { return (*Dump())["purchases"]; }
};

TEST_F(Purchase, OnePaidOrderCreditsItsDiamondsOnceAndACancelledOneNothing) {
    ASSERT_TRUE(RunUntil([] { return client::Client::IsInited(); }));
    client::IAPModule* iap = client::Client::Ins()->IAP;
    ASSERT_TRUE(iap->Backend()) << "with a centre the orders go to the back end";
    OpenShop();
    const int64_t before = Rubies();
    Buy(1);  // 300 diamonds
    EXPECT_EQ((*Purchases())["ordersInFlight"]->OptInt(-1), 1) << "at the checkout";
    driver->ExecuteLineResult(R"({"cmd":"host","action":"pay"})");
    ASSERT_TRUE(RunUntil([&] { return Rubies() == before + 300; })) << Rubies();
    EXPECT_EQ((*Purchases())["ordersInFlight"]->OptInt(-1), 0);
    EXPECT_EQ((*Purchases())["purchasedRubies"]->OptLong(-1), 300);

    Buy(0);
    driver->ExecuteLineResult(R"({"cmd":"host","action":"cancelCheckout"})");
    ASSERT_TRUE(RunUntil([&] { return (*Purchases())["ordersInFlight"]->OptInt(-1) == 0; }));
    EXPECT_EQ((*Purchases())["purchasedRubies"]->OptLong(-1), 300)
        << "a cancelled checkout hands out nothing";
    // Any later result fetch (a restart's pending results) finds nothing more.
    driver->ExecuteLineResult(R"({"cmd":"restart","awaySeconds":5})");
    Settle(std::chrono::seconds(2));
    EXPECT_EQ(Rubies(), before + 300);
    // The server agrees: one order paid and delivered, the cancelled one never paid.
    EXPECT_EQ(Db("SELECT count(*) FROM orders WHERE paid IS NOT NULL AND delivered IS NOT NULL"), 1);
    EXPECT_EQ(Db("SELECT count(*) FROM orders WHERE paid IS NULL AND delivered IS NULL"), 1);
}

TEST_F(Purchase, AnOrderPaidJustBeforeTheGameWentIsCreditedOnceAtTheNextStart) {
    ASSERT_TRUE(RunUntil([] { return client::Client::IsInited(); }));
    OpenShop();
    const int64_t before = Rubies();
    Buy(2);  // 680 diamonds
    // Paid at the back end, then the game goes in the same step: its result fetch never ran.
    driver->ExecuteLineResult(R"({"cmd":"host","action":"pay"})");
    driver->ExecuteLineResult(R"({"cmd":"restart"})");
    EXPECT_EQ(Db("SELECT count(*) FROM orders WHERE paid IS NOT NULL AND delivered IS NULL"), 1);
    ASSERT_TRUE(RunUntil([&] { return Rubies() == before + 680; })) << Rubies();
    EXPECT_EQ(Db("SELECT count(*) FROM orders WHERE delivered IS NOT NULL"), 1);

    // Neither another start nor a replayed fetch pays it again.
    driver->ExecuteLineResult(R"({"cmd":"restart","awaySeconds":5})");
    Settle(std::chrono::seconds(2));
    EXPECT_EQ(Rubies(), before + 680);
    EXPECT_EQ(Db("SELECT count(*) FROM orders"), 1);
    EXPECT_EQ(Db("SELECT count(*) FROM orders WHERE paid IS NOT NULL AND delivered IS NOT NULL"), 1);
}

}  // namespace
}  // namespace e2e
