// Purchase orders: created unpaid, paid once by the simulated store, their goods handed to the
// device exactly once however often the result is asked for; the update check and patch files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/backend/BackendFixture.h"

namespace backendtest {
namespace {

class OrderTest : public BackendFixture {
protected:
    JObjectPtr Params(const std::string& json) { return JObject::Parse(json); }
    // The "P" of an envelope answer.
    framework::JTokenPtr Payload(const Reply& r) {
        auto o = JObject::OptParse(r.body, nullptr);
        return o ? (*o)["P"] : nullptr;
    }
    bool Pay(const std::string& orderId) {
        httplib::Client client("127.0.0.1", backend->Port());
        auto res = client.Post("/dev/pay", "{\"orderId\":\"" + orderId + "\"}", "application/json");
        return res && (*JObject::Parse(res->body))["paid"]->OptBool(false);
    }
};

TEST_F(OrderTest, APaidOrderIsDeliveredOnceAndAnUnpaidOneNever) {
    auto list = Payload(Post("/api/order/getlist", Params(R"({"udid":"d1"})")));
    ASSERT_TRUE(list && list->IsArray());
    ASSERT_EQ(list->AsArray()->Count(), 6);

    auto created = Payload(
        Post("/api/order/createorder", Params(R"({"id":102,"count":1,"payType":"test","udid":"d1"})")));
    ASSERT_TRUE(created && created->IsObject()) << (created ? created->ToString() : "none");
    const std::string orderId = (*created)["orderId"]->OptString();
    EXPECT_FALSE(orderId.empty());
    EXPECT_NEAR((*created)["usPrice"]->OptDouble(0), 4.99, 1e-5);
    auto unpaid = Payload(Post("/api/order/createorder", Params(R"({"id":101,"count":1,"udid":"d1"})")));

    // Nothing is paid yet.
    EXPECT_EQ(Payload(Post("/api/order/getpayresult", Params(R"({"udid":"d1"})")))->ToString(), "[]");
    EXPECT_TRUE(Pay(orderId));
    EXPECT_FALSE(Pay(orderId)) << "paid once";
    EXPECT_FALSE(Pay("o-unknown"));
    // Another device never sees it; this one once, however often it asks.
    EXPECT_EQ(Payload(Post("/api/order/getpayresult", Params(R"({"udid":"d2"})")))->ToString(), "[]");
    EXPECT_EQ(Payload(Post("/api/order/getpayresult", Params(R"({"udid":"d1"})")))->ToString(),
              R"([{"payload":[300],"count":1}])");
    EXPECT_EQ(Payload(Post("/api/order/getpayresult", Params(R"({"udid":"d1"})")))->ToString(), "[]");
    EXPECT_EQ(Count("SELECT count(*) FROM orders WHERE delivered IS NOT NULL"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM orders WHERE paid IS NULL"), 1)
        << (unpaid ? unpaid->ToString() : "");
}

TEST_F(OrderTest, BadOrdersAreRefused) {
    struct Case {
        const char* params;
        int status;
    } cases[] = {{R"({"count":1,"udid":"d"})", 400},
                 {R"({"id":"102","count":1,"udid":"d"})", 400},
                 {R"({"id":102,"count":0,"udid":"d"})", 400},
                 {R"({"id":102,"count":1})", 400},
                 {R"({"id":999,"count":1,"udid":"d"})", 200}};
    for (const Case& c : cases)
        EXPECT_EQ(Post("/api/order/createorder", Params(c.params)).status, c.status) << c.params;
    // An unknown product creates nothing.
    EXPECT_EQ(Count("SELECT count(*) FROM orders WHERE product_id = 999"), 0);
}

TEST_F(OrderTest, TheUpdateCheckAnswersFromThePatchSet) {
    // No set yet: nothing to do.
    httplib::Client client("127.0.0.1", backend->Port());
    auto ask = [&](int patchVersion) {
        httplib::Params form{{"P", "{\"version\":1,\"patchVersion\":" + std::to_string(patchVersion) + "}"}};
        auto res = client.Post("/api/update/check", form);
        return res ? JObject::OptParse(res->body, nullptr) : nullptr;
    };
    auto none = ask(0);
    ASSERT_TRUE(none);
    EXPECT_EQ((*(*none)["P"])["Type"]->OptInt(-1), 0);
    EXPECT_FALSE((*(*none)["P"])["Patches"]->IsValid());

    const std::filesystem::path patches = tmp.Path() / "data" / "patches";
    std::filesystem::create_directories(patches / "files");
    std::ofstream(patches / "index.json")
        << R"({"Version":1,"PatchVersion":4,"Info":"i","Patches":{"a.json":{"Version":4,"Size":2,"MD5":"x"}}})";
    std::ofstream(patches / "files/a.json") << "{}";
    auto newer = ask(3);
    EXPECT_EQ((*(*newer)["P"])["Type"]->OptInt(-1), 2);
    EXPECT_EQ((*(*newer)["P"])["URL"]->OptString(),
              "http://127.0.0.1:" + std::to_string(backend->Port()) + "/patches/{0}?v={1}");
    EXPECT_EQ((*(*ask(4))["P"])["Type"]->OptInt(-1), 0) << "current: the client verifies against the set";
    EXPECT_TRUE((*(*ask(4))["P"])["Patches"]->IsObject());
    EXPECT_EQ(client.Get("/patches/a.json")->body, "{}");
    EXPECT_EQ(client.Get("/patches/..%2Findex.json")->status, 404);
    EXPECT_EQ(client.Get("/patches/.hidden")->status, 404);
    auto bad = client.Post("/api/update/check", httplib::Params{{"P", "[]"}});
    EXPECT_TRUE((*JObject::Parse(bad->body))["E"]->IsString());
}

}  // namespace
}  // namespace backendtest
