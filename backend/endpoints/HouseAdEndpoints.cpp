#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "backend/Endpoints.h"
#include "backend/SqlStatement.h"

#ifndef HM_BACKEND_ASSETS_DIR
#define HM_BACKEND_ASSETS_DIR "backend/assets"
#endif

namespace backend {

namespace {

using framework::JObject;
using framework::JObjectPtr;

// Longest app id, device id or ad id text taken.
constexpr std::size_t kMaxField = 256;

void Reply(httplib::Response& response, const JObjectPtr& data) {
    auto answer = std::make_shared<JObject>();
    answer->Add("code", 1);
    answer->SetToken("data", data);
    response.set_content(answer->ToString(), "application/json");
}

void Fail(httplib::Response& response, const std::string& msg) {
    auto answer = std::make_shared<JObject>();
    answer->Add("code", 0);
    answer->Add("msg", msg);
    response.set_content(answer->ToString(), "application/json");
}

// A form field, or none when it is missing or empty (unless optional) or too long (the reason in
// error).
std::optional<std::string> Field(const httplib::Request& request, const char* name, std::string& error,
                                 bool optional = false) {
    std::string value = request.has_param(name) ? request.get_param_value(name) : std::string();
    if (value.empty() && !optional) {
        error = std::string("\"") + name + "\" is missing";
        return std::nullopt;
    }
    if (value.size() > kMaxField) {
        error = std::string("\"") + name + "\" is too long";
        return std::nullopt;
    }
    return value;
}

// A picture name the ad table stores: flat "name.png" of letters, digits, '-' and '_'.
bool IsPictureName(const std::string& name) {
    if (name.size() < 5 || name.size() > 64 || !name.ends_with(".png")) return false;
    for (char c : name.substr(0, name.size() - 4))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The house-ads service. POST /api/Adv/get_adv (form app_id, udid) answers
// {"code": 1, "data": {"id", "type", "url", "img", "rewarded"}} (app_id may be empty): the first seeded ad
// (by id) this device was not rewarded for, or, once all were, the first one with "rewarded": true. "img" is
// GET /api/Adv/img/<name> on the address the client used (pictures shipped in
// HM_BACKEND_ASSETS_DIR/houseads). POST /api/Adv/get_adv_reward (app_id, udid, adv_id) answers
// {"reward": true} the first time per ad and device and {"reward": false} after: the grant is one
// row under the key (adv_id, udid), inserted or ignored in one commit. Errors are {"code": 0, "msg"}.
void RegisterHouseAds(Router& router, Services& services) {
    router.Post(
        "/api/Adv/get_adv", [&services](const httplib::Request& request, httplib::Response& response) {
            std::string error;
            // A game without an account-service app id sends it empty.
            auto appId = Field(request, "app_id", error, true);
            auto udid = appId ? Field(request, "udid", error) : std::nullopt;
            if (!appId || !udid) return Fail(response, error);
            JObjectPtr ad;
            bool ok = services.store.Write(
                [&](sqlite3* db, std::string&) {
                    Stmt pick(db,
                              "SELECT a.id, a.type, a.url, a.img, r.adv_id IS NOT NULL FROM house_ads a "
                              "LEFT JOIN house_ad_rewards r ON r.adv_id = a.id AND r.udid = ? "
                              "ORDER BY r.adv_id IS NOT NULL, a.id LIMIT 1");
                    pick.Text(1, *udid);
                    if (sqlite3_step(pick.s) == SQLITE_ROW) {
                        ad = std::make_shared<JObject>();
                        ad->Add("id", static_cast<std::int64_t>(sqlite3_column_int64(pick.s, 0)));
                        ad->Add("type", static_cast<std::int64_t>(sqlite3_column_int64(pick.s, 1)));
                        ad->Add("url", pick.Column(2));
                        ad->Add("img", pick.Column(3));
                        ad->Add("rewarded", sqlite3_column_int(pick.s, 4) != 0);
                    }
                    // A read only: nothing here can fail the commit it shares.
                    return true;
                },
                error);
            if (!ok) return Fail(response, "Storage failed: " + error);
            if (!ad) return Fail(response, "no house ads");
            const std::string host = request.get_header_value("Host");
            ad->Set("img", "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/api/Adv/img/" +
                               (*ad)["img"]->OptString());
            Reply(response, ad);
        });
    router.Post(
        "/api/Adv/get_adv_reward", [&services](const httplib::Request& request, httplib::Response& response) {
            std::string error;
            // A game without an account-service app id sends it empty.
            auto appId = Field(request, "app_id", error, true);
            auto udid = appId ? Field(request, "udid", error) : std::nullopt;
            auto advText = udid ? Field(request, "adv_id", error) : std::nullopt;
            if (!appId || !udid || !advText) return Fail(response, error);
            std::int64_t advId = 0;
            for (char c : *advText) {
                if (c < '0' || c > '9' || advId > 100000000000LL)
                    return Fail(response, "\"adv_id\" is not an ad id");
                advId = advId * 10 + (c - '0');
            }
            bool known = false;
            bool granted = false;
            bool ok = services.store.Write(
                [&](sqlite3* db, std::string& err) {
                    Stmt find(db, "SELECT 1 FROM house_ads WHERE id = ?");
                    sqlite3_bind_int64(find.s, 1, advId);
                    known = sqlite3_step(find.s) == SQLITE_ROW;
                    if (!known) return true;
                    Stmt grant(db,
                               "INSERT OR IGNORE INTO house_ad_rewards(adv_id, udid, app_id, granted) "
                               "VALUES(?,?,?,?)");
                    sqlite3_bind_int64(grant.s, 1, advId);
                    grant.Text(2, *udid);
                    grant.Text(3, *appId);
                    sqlite3_bind_int64(grant.s, 4, services.now());
                    if (sqlite3_step(grant.s) != SQLITE_DONE) {
                        err = sqlite3_errmsg(db);
                        return false;
                    }
                    granted = sqlite3_changes(db) == 1;
                    return true;
                },
                error);
            if (!ok) return Fail(response, "Storage failed: " + error);
            if (!known) return Fail(response, "no such ad");
            auto data = std::make_shared<JObject>();
            data->Add("reward", granted);
            Reply(response, data);
        });
    router.Get(R"(/api/Adv/img/([^/]+))", [](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        const std::filesystem::path file = std::filesystem::path(HM_BACKEND_ASSETS_DIR) / "houseads" / name;
        std::error_code ec;
        if (!IsPictureName(name) || !std::filesystem::is_regular_file(file, ec)) {
            response.status = 404;
            response.set_content("no such picture\n", "text/plain");
            return;
        }
        response.set_content(ReadFile(file), "image/png");
    });
}

}  // namespace backend
