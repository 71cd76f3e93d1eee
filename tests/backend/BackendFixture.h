#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/Backend.h"
#include "backend/Envelope.h"
#include "backend/Log.h"
#include "framework/json/JToken.h"
#include "tests/support/DbQuery.h"
#include "tests/support/TempDir.h"

namespace backendtest {

using framework::JArray;
using framework::JObject;
using framework::JObjectPtr;

// An answer as a client sees it: the status and body, or no answer at all.
struct Reply {
    bool answered = false;
    int status = 0;
    std::string body;
    JObjectPtr json;  // the body parsed, when it is a JSON object
};

// A back-end on a free loopback port with a fresh data directory and a settable clock.
class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override { StartBackend(); }
    void TearDown() override { backend.reset(); }

    void StartBackend(backend::BackendOptions options = {}) {
        backend.reset();
        backend::Log::SetQuiet(true);
        options.port = 0;
        if (options.dataDir.empty()) options.dataDir = tmp.Path() / "data";
        options.now = [this] { return now.load(); };
        std::string error;
        backend = backend::Backend::Start(options, error);
        ASSERT_TRUE(backend) << error;
    }

    // POSTs a body as the centre does (raw DEFLATE unless the encoding says otherwise).
    Reply PostRaw(const std::string& path, const std::string& body, const std::string& encoding = "deflate",
                  int readTimeoutMs = 5000) {
        httplib::Client client("127.0.0.1", backend->Port());
        client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
        httplib::Headers headers;
        if (!encoding.empty()) headers.emplace("Content-Encoding", encoding);
        return ReplyOf(client.Post(path, headers, body, "application/json"));
    }
    Reply Post(const std::string& path, const JObjectPtr& params) {
        return PostRaw(path, backend::Envelope::EncodeRequest(params));
    }
    Reply Get(const std::string& path) {
        httplib::Client client("127.0.0.1", backend->Port());
        return ReplyOf(client.Get(path));
    }
    // POSTs an HTML form, application/x-www-form-urlencoded, as the game's form requests do.
    Reply Form(const std::string& path, const httplib::Params& form) {
        httplib::Client client("127.0.0.1", backend->Port());
        return ReplyOf(client.Post(path, form));
    }
    static Reply ReplyOf(const httplib::Result& res) {
        Reply reply;
        if (!res) return reply;
        reply.answered = true;
        reply.status = res->status;
        reply.body = res->body;
        reply.json = JObject::OptParse(res->body, nullptr);
        return reply;
    }

    // One row count straight from the database file.
    std::int64_t Count(const std::string& sql) { return testsupport::QueryInt(backend->DatabasePath(), sql); }
    std::int64_t Entries() { return Count("SELECT count(*) FROM entries"); }

    testsupport::TempDir tmp;
    std::atomic<std::int64_t> now{1'800'000'000};
    std::unique_ptr<backend::Backend> backend;
};

// Log entries as the centre writes them.
inline JObjectPtr OpenEntry(const std::string& sid, std::int64_t time) {
    auto e = std::make_shared<JObject>();
    e->Add("type", "open");
    e->Add("sid", sid);
    e->Add("time", static_cast<long long>(time));
    return e;
}
inline JObjectPtr CloseEntry(const std::string& sid, std::int64_t time) {
    auto e = std::make_shared<JObject>();
    e->Add("type", "close");
    e->Add("sid", sid);
    e->Add("time", static_cast<long long>(time));
    return e;
}
inline JObjectPtr LoginEntry(const std::string& sid, std::int64_t time, const std::string& uid,
                             const std::string& name) {
    auto e = std::make_shared<JObject>();
    e->Add("type", "login");
    e->Add("time", static_cast<long long>(time));
    e->Add("sid", sid);
    e->Add("uid", uid);
    e->Add("name", name);
    return e;
}

// {"logs": entries, "time": time}, plus the app members when withApp.
inline JObjectPtr UploadParams(const std::vector<JObjectPtr>& entries, std::int64_t time,
                               bool withApp = false) {
    auto p = std::make_shared<JObject>();
    auto logs = std::make_shared<JArray>();
    for (const auto& e : entries) logs->AddToken(e);
    p->SetToken("logs", logs);
    p->Add("time", static_cast<long long>(time));
    if (withApp) {
        p->Add("appId", "hm-app");
        p->Add("pkgType", "desktop");
        p->Add("pkgVersion", "12.3");
        p->Add("udid", "device-1");
        auto info = std::make_shared<JObject>();
        info->Add("model", "test");
        p->SetToken("info", info);
    }
    return p;
}

}  // namespace backendtest
