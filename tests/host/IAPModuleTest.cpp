// Purchases: the packaged product list, prices, paying through the host, results credited once,
// and the back-end order path through a scripted back end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/iap/IAPModule.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/CommonTip.h"
#include "host/FakeHost.h"
#include "tests/host/HostTestSupport.h"

namespace {

using client::IAPModule;
using host::FakeHost;

// Answers order requests from a script and records them.
class ScriptedBackend : public client::IAPBackend {
public:
    std::vector<std::string> asked;
    std::map<std::string, std::string> answers;  // name -> "P" as JSON text; missing: the request fails
    void Request(const std::string& name, framework::JObjectPtr members,
                 std::function<void(framework::JTokenPtr)> done) override {
        asked.push_back(name + (members ? members->ToString() : ""));
        auto it = answers.find(name);
        done(it == answers.end() ? nullptr : framework::JToken::Parse(it->second));
    }
    std::string Uid() override { return "u-7"; }
};

class IAPModuleTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        client = StartClient();
        iap = client->IAP;
        iap->SetCreditRubies([this](int32_t n) { credited.push_back(n); });
    }
    // The id of the last "order" call's callback, and its pay data.
    std::pair<int, framework::JObjectPtr> LastOrder() {
        auto call = host->LastCall("order");
        if (!call) return {-1, nullptr};
        return {FakeHost::IntArg(*call, 1).value_or(-1),
                framework::JObject::Parse(FakeHost::StringArg(*call, 0).value_or("{}"))};
    }
    std::string Tip() {
        auto* tip = framework::CommonTip::Instance();
        return tip && tip->text ? tip->text->text : std::string();
    }
    client::Client* client = nullptr;
    IAPModule* iap = nullptr;
    std::vector<int32_t> credited;
};

TEST_F(IAPModuleTest, ThePackagedListSellsWithoutABackEndAndCreditsOnTheHostsAnswer) {
    bool loaded = false;
    iap->UpdateProducts([&] { loaded = true; });
    ASSERT_TRUE(loaded) << "the packaged list answers at once";
    auto list = iap->GetProductList();
    ASSERT_EQ(list.size(), 6u);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1]->OrderIndex, list[i]->OrderIndex);
    const client::IAPProduct& first = *list[0];
    EXPECT_EQ(first.LocalPrice(), "$0.99");

    framework::JArrayPtr goods;
    bool answered = false;
    iap->Consumable(
        first, [&](framework::JArrayPtr g) { goods = g, answered = true; }, false);
    auto [id, data] = LastOrder();
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["id"]->OptInt(0), first.ID);
    EXPECT_EQ((*data)["count"]->OptInt(0), 1);
    host->Answer(id, R"({"Status":true,"orderId":"desktop-1"})");
    Frames(2);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->ToString(), "[60]");

    // A cancelled checkout answers with no object: failure.
    answered = false;
    iap->Consumable(
        first, [&](framework::JArrayPtr g) { goods = g, answered = true; }, false);
    host->Answer(LastOrder().first, "null");
    Frames(2);
    ASSERT_TRUE(answered);
    EXPECT_FALSE(goods);
}

TEST_F(IAPModuleTest, ResultsAreSummedCreditedOnceAndNeverNegative) {
    iap->UpdateResults(framework::JArray::Parse("[60, 60, 300]"), false);
    EXPECT_EQ(credited, (std::vector<int32_t>{420}));
    EXPECT_EQ(Tip(), framework::LocalizedUtil::t("Purchase_Success"));
    iap->UpdateResults(framework::JArray::Parse(R"([-500, "40", "x", null, {}])"), false);
    EXPECT_EQ(credited.back(), 40) << "negatives and non-numbers count 0; integer text counts";
    credited.clear();
    iap->UpdateResults(framework::JArray::Parse("[]"), false);
    iap->UpdateResults(nullptr, false);
    EXPECT_TRUE(credited.empty());

    auto flat = IAPModule::FlattenResults(framework::JToken::Parse(
        R"([{"payload":[100],"count":3},{"payload":[5,6],"count":0},{"count":2},7])"));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->ToString(), "[100,100,100]");
    EXPECT_FALSE(IAPModule::FlattenResults(framework::JToken::Parse(R"({"payload":[1]})")));

    // Results before the game installs its credit wait for it.
    IAPModule fresh;
    fresh.UpdateResults(framework::JArray::Parse("[30]"), false);
    EXPECT_EQ(fresh.PendingRubies(), 30);
    std::vector<int32_t> late;
    fresh.SetCreditRubies([&](int32_t n) { late.push_back(n); });
    EXPECT_EQ(late, (std::vector<int32_t>{30}));
    EXPECT_EQ(fresh.PendingRubies(), 0);
}

TEST_F(IAPModuleTest, StorePricesFromTheHostReplaceTheListPrice) {
    iap->UpdateProducts(nullptr);
    const client::IAPProduct& p = *iap->GetProductList()[1];
    ASSERT_TRUE(p.StoreID);
    framework::Localization::Init(framework::LanguageEnum::zh);
    EXPECT_EQ(p.LocalPrice(), "￥30");
    host->Event("IAP.Update", "{\"" + *p.StoreID + "\":\"4,99 €\"}");
    Frames(2);
    EXPECT_EQ(p.LocalPrice(), "4,99 €");
    framework::Localization::Init(framework::LanguageEnum::en);
    EXPECT_EQ(p.LocalPrice(), "4,99 €");
}

TEST_F(IAPModuleTest, ABackEndOrderIsCreditedFromTheFetchedResultOnly) {
    auto backend = std::make_unique<ScriptedBackend>();
    ScriptedBackend* b = backend.get();
    iap->SetBackend(std::move(backend));
    framework::JObjectPtr orderJson = framework::JObject::Parse(
        R"({"id":9,"name":"gems","payload":[500],"info":{"img":"Diamonds3"},"usPrice":4.99,"cnPrice":30,"order":1})");
    client::IAPProduct product(client::OrbalPayOrder::FromJson(*orderJson, false));

    // No order created: failure, and the host is never asked to pay.
    framework::JArrayPtr goods = framework::JArray::Parse("[1]");
    iap->Consumable(
        product, [&](framework::JArrayPtr g) { goods = g; }, false);
    EXPECT_FALSE(goods);
    EXPECT_FALSE(host->LastCall("order"));

    b->answers["Order.CreateOrder"] = R"({"usPrice":4.99,"cnPrice":30,"orderId":"o-1","ext":{"k":1}})";
    b->answers["Order.GetPayResult"] = R"([{"payload":[500],"count":1}])";
    bool answered = false;
    iap->Consumable(
        product, [&](framework::JArrayPtr g) { goods = g, answered = true; }, false);
    auto [id, data] = LastOrder();
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["orderId"]->OptString(), "o-1");
    EXPECT_EQ((*data)["uid"]->OptString(), "u-7");
    EXPECT_EQ((*(*data)["ext"])["k"]->OptInt(0), 1);
    host->Answer(id, R"({"Status":true})");
    Frames(2);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->ToString(), "[500]");
    EXPECT_EQ(b->asked.back(), "Order.GetList") << "the products are reloaded after a result";
    EXPECT_TRUE(b->asked[1].starts_with("Order.CreateOrder{\"id\":9,\"count\":1"));
}

}  // namespace
