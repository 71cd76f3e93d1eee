// The centre's requests over loopback HTTP: uploads stored exactly once, the session facts they
// carry, heartbeats, the operator's answers and refusals of bad bodies.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "engine/crypto/Crypto.h"
#include "tests/backend/BackendFixture.h"

namespace backendtest {
namespace {

const std::string kSid = "0123456789abcdef0123456789abcdef";

std::vector<JObjectPtr> LoginEntries(const std::string& sid, int count, std::int64_t firstTime) {
    std::vector<JObjectPtr> out;
    for (int i = 0; i < count; ++i) {
        auto e = std::make_shared<JObject>();
        e->Add("type", "login");
        e->Add("time", static_cast<long long>(firstTime + i));
        e->Add("sid", sid);
        e->Add("uid", "u" + std::to_string(i));
        e->Add("name", "n");
        out.push_back(e);
    }
    return out;
}

using CentreTest = BackendFixture;

TEST_F(CentreTest, HundredTwentyEntriesAsFiftyFiftyTwentyAreEachStoredOnceAndResendsStoreNothing) {
    auto all = LoginEntries(kSid, 120, 1000);
    std::vector<std::vector<JObjectPtr>> batches = {{all.begin(), all.begin() + 50},
                                                    {all.begin() + 50, all.begin() + 100},
                                                    {all.begin() + 100, all.end()}};
    for (size_t i = 0; i < batches.size(); ++i) {
        auto reply = Post("/api/report/upload", UploadParams(batches[i], 2000));
        ASSERT_EQ(reply.status, 200) << reply.body;
        ASSERT_TRUE(reply.json) << reply.body;
        EXPECT_EQ((*reply.json)["P"]->Get("stored")->OptInt(-1), static_cast<int>(batches[i].size()));
    }
    EXPECT_EQ(Entries(), 120);
    // The answer was lost and the client sends the middle batch again (with a later "time").
    auto again = Post("/api/report/upload", UploadParams(batches[1], 2100));
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ((*again.json)["P"]->Get("stored")->OptInt(-1), 0);
    EXPECT_EQ((*again.json)["P"]->Get("duplicates")->OptInt(-1), 50);
    EXPECT_EQ(Entries(), 120);
    EXPECT_EQ(Count("SELECT count(DISTINCT body) FROM entries"), 120);
    EXPECT_EQ(Count("SELECT entries FROM sessions WHERE sid = '" + kSid + "'"), 120);
}

TEST_F(CentreTest, ConcurrentClientsWithResendsLoseNothingAndDoubleNothing) {
    constexpr int kClients = 16, kBatches = 10, kPerBatch = 50;
    std::vector<std::thread> clients;
    std::atomic<int> failures{0};
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int b = 0; b < kBatches; ++b) {
                auto batch = LoginEntries("sid" + std::to_string(c), kPerBatch, b * kPerBatch);
                // Every batch twice, as after a lost answer.
                for (int send = 0; send < 2; ++send)
                    if (Post("/api/report/upload", UploadParams(batch, 1)).status != 200) ++failures;
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Entries(), kClients * kBatches * kPerBatch);
    EXPECT_EQ(Count("SELECT count(*) FROM sessions"), kClients);
    EXPECT_EQ(Count("SELECT sum(stored) FROM uploads"), kClients * kBatches * kPerBatch);
}

TEST_F(CentreTest, SessionsTakeTheAppMembersOpenCloseAndLogin) {
    std::string old = "11111111111111111111111111111111", fresh = "22222222222222222222222222222222";
    ASSERT_EQ(Post("/api/report/upload", UploadParams({OpenEntry(old, 100)}, 100, true)).status, 200);
    // A later batch without an open entry carries no app members; what was learned stays.
    ASSERT_EQ(Post("/api/report/upload", UploadParams({CloseEntry(old, 150), OpenEntry(fresh, 200),
                                                       LoginEntry(fresh, 201, "u-7", "Ann")},
                                                      202, true))
                  .status,
              200);
    ASSERT_EQ(Post("/api/report/upload", UploadParams({CloseEntry(fresh, 300)}, 300)).status, 200);
    EXPECT_EQ(Count("SELECT count(*) FROM sessions WHERE sid = '" + old +
                    "' AND opened = 100 AND closed = 150 AND udid = 'device-1' AND pkg_version = '12.3' "
                    "AND app_id = 'hm-app' AND info = '{\"model\":\"test\"}'"),
              1);
    EXPECT_EQ(
        Count("SELECT count(*) FROM sessions WHERE sid = '" + fresh +
              "' AND opened = 200 AND closed = 300 AND uid = 'u-7' AND name = 'Ann' AND udid = 'device-1' "
              "AND entries = 3"),
        1);
    EXPECT_EQ(Count("SELECT count(*) FROM entries WHERE type = 'login' AND uid = 'u-7' AND name = 'Ann'"), 1);
}

TEST_F(CentreTest, UploadAnswersTheOperatorsHeartbeatAndConfigurationAndFollowsTheFile) {
    auto settingsFile = tmp.Path() / "data" / "settings.json";
    std::ofstream(settingsFile, std::ios::trunc) << R"({"hbTime": 45, "config": {"Ads": {"on": true}}})";
    now += 1;  // the file is looked at again in a new second
    auto reply = Post("/api/report/upload", UploadParams({OpenEntry(kSid, 1)}, 1, true));
    ASSERT_TRUE(reply.json) << reply.body;
    EXPECT_EQ((*reply.json)["P"]->Get("hbTime")->OptInt(-1), 45);
    EXPECT_EQ((*reply.json)["P"]->Get("config")->ToString(), R"({"Ads":{"on":true}})");

    // A broken edit is refused and the last good settings answer on.
    std::ofstream(settingsFile, std::ios::trunc) << R"({"hbTime": "soon")";
    now += 1;
    reply = Post("/api/report/upload", UploadParams({CloseEntry(kSid, 2)}, 2));
    EXPECT_EQ((*reply.json)["P"]->Get("hbTime")->OptInt(-1), 45);
    std::ofstream(settingsFile, std::ios::trunc) << R"({"hbTime": 0, "redPoint": true})";
    now += 1;
    reply = Post("/api/report/upload", UploadParams({}, 3));
    EXPECT_EQ((*reply.json)["P"]->Get("hbTime")->OptInt(-1), 0);
    EXPECT_EQ((*reply.json)["P"]->Get("config")->ToString(), "{}");
    EXPECT_EQ(Post("/api/feedback/redpoint", std::make_shared<JObject>()).body, R"({"P":true})");
}

TEST_F(CentreTest, HeartbeatsAreCountedOnTheirSession) {
    ASSERT_EQ(Post("/api/report/upload", UploadParams({OpenEntry(kSid, 10)}, 10, true)).status, 200);
    auto alive = std::make_shared<JObject>();
    alive->Add("sessionId", kSid);
    now = 5000;
    EXPECT_EQ(Post("/api/report/alive", alive).body, R"({"P":{}})");
    now = 5060;
    EXPECT_EQ(Post("/api/report/alive", alive).status, 200);
    EXPECT_EQ(Count("SELECT count(*) FROM sessions WHERE alives = 2 AND last_alive = 5060 AND opened = 10"),
              1);
    // A heartbeat of a session whose upload has not arrived yet makes its row.
    alive->Add("sessionId", "ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(Post("/api/report/alive", alive).status, 200);
    EXPECT_EQ(Count("SELECT count(*) FROM sessions"), 2);
}

TEST_F(CentreTest, BadBodiesGetAnErrorAnswerAndTheServerGoesOn) {
    auto params = [](const char* json) { return JObject::Parse(json); };
    struct Case {
        const char* what;
        std::string path, body, encoding;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"not deflate", "/api/report/upload", "plain bytes", "deflate", 400, "Body is not raw DEFLATE data"},
        {"zlib header, not raw", "/api/report/upload", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8),
         "deflate", 400, "Body is not raw DEFLATE data"},
        {"truncated deflate", "/api/report/upload",
         engine::Deflate::Compress(R"({"P":{"logs":[]}})").substr(0, 5), "deflate", 400,
         "Body is not raw DEFLATE data"},
        {"deflate of text", "/api/report/upload", engine::Deflate::Compress("hello"), "deflate", 400,
         "Body is not a JSON object"},
        {"deflate of an array", "/api/report/upload", engine::Deflate::Compress("[1,2]"), "deflate", 400,
         "Body is not a JSON object"},
        {"no P", "/api/report/upload", engine::Deflate::Compress(R"({"Q":{}})"), "deflate", 400,
         "Body has no \"P\" object"},
        {"empty body", "/api/report/upload", "", "deflate", 400, "Body is not raw DEFLATE data"},
        {"gzip", "/api/report/upload", "x", "gzip", 400, "Unsupported Content-Encoding: gzip"},
        {"logs not an array", "/api/report/upload",
         backend::Envelope::EncodeRequest(params(R"({"logs":{}})")), "deflate", 400,
         "\"logs\" is not an array"},
        {"alive without session", "/api/report/alive", backend::Envelope::EncodeRequest(params("{}")),
         "deflate", 400, "\"sessionId\" is missing"},
        {"body over the size limit", "/api/report/upload", std::string(9u << 20, 'z'), "deflate", 413,
         "Request body too large"},
        {"unknown request", "/api/report/nothing", backend::Envelope::EncodeRequest(params("{}")), "deflate",
         404, "No such request: /api/report/nothing"},
    };
    for (const auto& c : cases) {
        auto reply = PostRaw(c.path, c.body, c.encoding);
        EXPECT_EQ(reply.status, c.status) << c.what;
        ASSERT_TRUE(reply.json) << c.what << ": " << reply.body;
        EXPECT_EQ((*reply.json)["E"]->OptString(), c.error) << c.what;
    }
    // Plain JSON (no Content-Encoding) is read as it is; elements that are not objects are left out.
    auto plain = PostRaw("/api/report/upload",
                         R"({"P":{"logs":[1,"x",{"type":"open","sid":"s","time":5}],"time":5}})", "");
    ASSERT_EQ(plain.status, 200) << plain.body;
    EXPECT_EQ((*plain.json)["P"]->Get("stored")->OptInt(-1), 1);
    EXPECT_EQ((*plain.json)["P"]->Get("skipped")->OptInt(-1), 2);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(CentreTest, DeflateBombIsRefusedAtTheInflateCap) {
    std::string huge =
        R"({"P":{"logs":[],"pad":")" + std::string(backend::Envelope::MaxInflated, 'a') + "\"}}";
    auto reply = PostRaw("/api/report/upload", engine::Deflate::Compress(huge));
    EXPECT_EQ(reply.status, 400);
    ASSERT_TRUE(reply.json) << reply.body;
    EXPECT_EQ((*reply.json)["E"]->OptString(), "Body is not raw DEFLATE data");
}

}  // namespace
}  // namespace backendtest
