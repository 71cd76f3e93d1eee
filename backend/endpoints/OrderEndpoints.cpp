#include <sqlite3.h>

#include <memory>
#include <random>
#include <string>

#include "backend/Endpoints.h"
#include "backend/SqlStatement.h"
#include "engine/crypto/Crypto.h"

namespace backend {

namespace {

using framework::JArray;
using framework::JObject;
using framework::JObjectPtr;

// Products when the settings name none: six packs of diamonds.
framework::JArrayPtr BuiltInProducts() {
    static const char* text = R"([
 {"id":101,"name":"diamonds_60","payload":[60],"info":{"name":"60 Diamonds","img":"Diamonds1","type":0},"usPrice":0.99,"cnPrice":6,"order":1,"googlePlayID":"hangar.merge.diamonds60"},
 {"id":102,"name":"diamonds_300","payload":[300],"info":{"name":"300 Diamonds","img":"Diamonds2","type":0},"usPrice":4.99,"cnPrice":30,"order":2,"googlePlayID":"hangar.merge.diamonds300"},
 {"id":103,"name":"diamonds_680","payload":[680],"info":{"name":"680 Diamonds","img":"Diamonds3","type":0},"usPrice":9.99,"cnPrice":68,"order":3,"googlePlayID":"hangar.merge.diamonds680"},
 {"id":104,"name":"diamonds_1280","payload":[1280],"info":{"name":"1280 Diamonds","img":"Diamonds4","type":0},"usPrice":19.99,"cnPrice":128,"order":4,"googlePlayID":"hangar.merge.diamonds1280"},
 {"id":105,"name":"diamonds_3280","payload":[3280],"info":{"name":"3280 Diamonds","img":"Diamonds5","type":0},"usPrice":49.99,"cnPrice":328,"order":5,"googlePlayID":"hangar.merge.diamonds3280"},
 {"id":106,"name":"diamonds_6480","payload":[6480],"info":{"name":"6480 Diamonds","img":"Diamonds6","type":0},"usPrice":99.99,"cnPrice":648,"order":6,"googlePlayID":"hangar.merge.diamonds6480"}])";
    // Never destroyed: it is parsed on whichever server thread asks first, and releasing its
    // tokens at exit on the main thread corrupted the heap in the token arena.
    static const framework::JArrayPtr products = JArray::Parse(text);
    return products;
}

framework::JArrayPtr Products(Services& services) {
    Settings settings = services.settings.Current(services.faults, services.now());
    return settings.products ? settings.products : BuiltInProducts();
}

std::string Text(const JObjectPtr& o, const char* name) {
    return (*o)[name]->GetString().value_or(std::string());
}

std::string NewOrderId() {
    static thread_local std::mt19937_64 rng(std::random_device{}());
    char buf[24];
    std::snprintf(buf, sizeof buf, "o-%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

}  // namespace

// Purchase orders of the centre ("Order.*", envelope requests) and the simulated store's payment.
// An order is created unpaid; POST /dev/pay {"orderId"} (the desktop host's checkout, standing in for
// the store's payment notice) marks it paid once; "Order.GetPayResult" hands each paid order's goods
// to its device exactly once (marking them delivered in the same commit), so nothing a retry or a
// replay sends is credited twice.
void RegisterOrders(Router& router, Services& services) {
    router.Api("Order.GetList", [&services](const JObjectPtr&, const RequestContext&) {
        return ApiAnswer::Ok(Products(services)->Copy());
    });
    router.Api("Order.CreateOrder", [&services](const JObjectPtr& params, const RequestContext& context) {
        auto id = (*params)["id"]->GetInt();
        auto count = (*params)["count"]->GetInt().value_or(1);
        const std::string udid = Text(params, "udid");
        if (!id) return ApiAnswer::Fail("\"id\" must be an integer", 400);
        if (count < 1 || count > 100) return ApiAnswer::Fail("\"count\" must be from 1 to 100", 400);
        if (udid.empty()) return ApiAnswer::Fail("\"udid\" is missing", 400);
        framework::JTokenPtr product;
        for (const auto& p : Products(services)->Items())
            if ((*p)["id"]->GetInt() == id) product = p;
        if (!product) return ApiAnswer::Ok(nullptr);  // read by the game as a failed order
        const std::string orderId = NewOrderId();
        const std::string payload = (*product)["payload"]->ToString();
        const std::string uid = Text(params, "uid");
        std::string error;
        bool ok = services.store.Write(
            [&](sqlite3* db, std::string& err) {
                Stmt s(db,
                       "INSERT INTO orders(order_id, product_id, udid, uid, count, payload, created) "
                       "VALUES(?,?,?,?,?,?,?)");
                s.Text(1, orderId);
                sqlite3_bind_int(s.s, 2, *id);
                s.Text(3, udid);
                s.Text(4, uid);
                sqlite3_bind_int(s.s, 5, count);
                s.Text(6, payload);
                sqlite3_bind_int64(s.s, 7, context.now);
                return s.Run(db, err);
            },
            error);
        if (!ok) return ApiAnswer::Fail("Storage failed: " + error, 503);
        auto answer = std::make_shared<JObject>();
        answer->SetToken("usPrice", (*product)["usPrice"]->Copy());
        answer->SetToken("cnPrice", (*product)["cnPrice"]->Copy());
        answer->Add("orderId", orderId);
        return ApiAnswer::Ok(answer);
    });
    router.Api("Order.GetPayResult", [&services](const JObjectPtr& params, const RequestContext& context) {
        const std::string udid = Text(params, "udid");
        if (udid.empty()) return ApiAnswer::Fail("\"udid\" is missing", 400);
        auto results = std::make_shared<JArray>();
        std::string error;
        bool ok = services.store.Write(
            [&](sqlite3* db, std::string& err) {
                Stmt pick(db,
                          "SELECT order_id, payload, count FROM orders WHERE udid = ? AND paid IS NOT NULL "
                          "AND delivered IS NULL ORDER BY paid LIMIT 100");
                pick.Text(1, udid);
                std::vector<std::string> ids;
                while (sqlite3_step(pick.s) == SQLITE_ROW) {
                    ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pick.s, 0)));
                    auto item = std::make_shared<JObject>();
                    item->SetToken(
                        "payload",
                        JArray::OptParse(reinterpret_cast<const char*>(sqlite3_column_text(pick.s, 1)),
                                         std::make_shared<JArray>()));
                    item->Add("count", static_cast<int64_t>(sqlite3_column_int(pick.s, 2)));
                    results->Add(item);
                }
                for (const auto& id : ids) {
                    Stmt mark(db, "UPDATE orders SET delivered = ? WHERE order_id = ?");
                    sqlite3_bind_int64(mark.s, 1, context.now);
                    mark.Text(2, id);
                    if (!mark.Run(db, err)) return false;
                }
                return true;
            },
            error);
        // Not committed: nothing was marked delivered, the game asks again later.
        if (!ok) return ApiAnswer::Fail("Storage failed: " + error, 503);
        return ApiAnswer::Ok(results);
    });
    router.Post("/dev/pay", [&services](const httplib::Request& request, httplib::Response& response) {
        auto body = JObject::OptParse(request.body, nullptr);
        const std::string orderId = body ? (*body)["orderId"]->GetString().value_or("") : std::string();
        int changed = 0;
        std::string error;
        bool ok = !orderId.empty() &&
                  services.store.Write(
                      [&](sqlite3* db, std::string& err) {
                          Stmt s(db, "UPDATE orders SET paid = ? WHERE order_id = ? AND paid IS NULL");
                          sqlite3_bind_int64(s.s, 1, services.now());
                          s.Text(2, orderId);
                          if (!s.Run(db, err)) return false;
                          changed = sqlite3_changes(db);
                          return true;
                      },
                      error);
        auto answer = std::make_shared<JObject>();
        answer->Add("paid", ok && changed == 1);
        if (!ok) response.status = orderId.empty() ? 400 : 503;
        response.set_content(answer->ToString(), "application/json");
    });
}

}  // namespace backend
