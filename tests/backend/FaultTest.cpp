// Injected faults as a client sees them, how they are selected (settings file, command line,
// control route) and counted, and that none of them keeps the server from stopping.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "backend/CommandLine.h"
#include "backend/RequestLog.h"
#include "engine/crypto/Crypto.h"
#include "tests/backend/BackendFixture.h"

namespace backendtest {
namespace {

using backend::FaultRule;
using Kind = FaultRule::Kind;

using FaultTest = BackendFixture;

JObjectPtr OneEntry(int i) {
    return UploadParams({OpenEntry("s" + std::to_string(i), i)}, i);
}

FaultRule Fault(Kind kind, std::string text = "", int times = -1, int delayMs = 0) {
    FaultRule f;
    f.kind = kind;
    f.text = std::move(text);
    f.times = times;
    f.delayMs = delayMs;
    return f;
}

TEST_F(FaultTest, EachKindReachesTheClientAsItsFailure) {
    const std::string path = "/api/report/upload";
    struct Case {
        FaultRule fault;
        bool answered;
        int status;
        std::string body;
        // Whether the request was handled (its entry stored) despite the fault.
        bool stored;
    };
    const Case cases[] = {
        {Fault(Kind::Http500), true, 500, "Internal Server Error", false},
        {Fault(Kind::Malformed), true, 200, "<html><body>Bad Gateway</body></html>", false},
        {Fault(Kind::Malformed, "{\"P\":"), true, 200, "{\"P\":", false},
        {Fault(Kind::Error, "Server busy"), true, 200, R"({"E":"Server busy"})", false},
        {Fault(Kind::Reset), false, 0, "", false},
        // Half an answer: the entry is stored, the client sees a broken answer and will resend.
        {Fault(Kind::Truncate), false, 0, "", true},
    };
    int i = 0;
    for (const auto& c : cases) {
        ++i;
        backend->faults().Set(path, c.fault);
        auto before = Entries();
        auto reply = Post(path, OneEntry(i));
        std::string what = FaultRule::KindName(c.fault.kind);
        EXPECT_EQ(reply.answered, c.answered) << what << ": " << reply.body;
        if (c.answered) {
            EXPECT_EQ(reply.status, c.status) << what;
            EXPECT_EQ(reply.body, c.body) << what;
        }
        EXPECT_EQ(Entries() - before, c.stored ? 1 : 0) << what;
        // Cleared, the same request is answered normally (and a resend stores nothing twice).
        backend->faults().Set(path, Fault(Kind::None));
        auto normal = Post(path, OneEntry(i));
        EXPECT_EQ(normal.status, 200) << what;
        EXPECT_EQ(Entries() - before, 1) << what;
    }
}

TEST_F(FaultTest, OversizeAnswersOneJsonObjectOfTheAskedSize) {
    std::string error;
    auto rule = FaultRule::FromText("oversize:300000", error);
    ASSERT_TRUE(rule) << error;
    backend->faults().Set("/api/report/upload", *rule);
    auto reply = Post("/api/report/upload", OneEntry(1));
    ASSERT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.size(), 300000u);
    ASSERT_TRUE(reply.json);
    EXPECT_EQ((*reply.json)["P"]->Get("pad")->OptString().size(), 300000u - 16u);
    EXPECT_EQ(Entries(), 0);
}

TEST_F(FaultTest, DelayOutlastsAShortClientTimeoutThenAnswersNormally) {
    backend->faults().Set("/api/report/upload", Fault(Kind::Delay, "", 1, 1500));
    auto slow = PostRaw("/api/report/upload", backend::Envelope::EncodeRequest(OneEntry(1)), "deflate", 200);
    EXPECT_FALSE(slow.answered);
    // Once only: the next one is answered at once.
    auto next = Post("/api/report/upload", OneEntry(2));
    EXPECT_EQ(next.status, 200);
}

TEST_F(FaultTest, TimesCountsRequestsAndStarCoversEveryPathButControl) {
    backend->faults().Set("*", Fault(Kind::Http500, "", 3));
    EXPECT_EQ(Get("/status.json").status, 500);
    EXPECT_EQ(Post("/api/report/alive", JObject::Parse(R"({"sessionId":"x"})")).status, 500);
    // A path's own fault comes before "*" and does not count against it.
    backend->faults().Set("/api/report/upload", Fault(Kind::Error, "own", 1));
    EXPECT_EQ(Post("/api/report/upload", OneEntry(1)).body, R"({"E":"own"})");
    EXPECT_EQ(Post("/api/report/upload", OneEntry(1)).status, 500);
    // Three taken: everything answers again.
    EXPECT_EQ(Post("/api/report/upload", OneEntry(1)).status, 200);
    EXPECT_EQ(Get("/status.json").status, 200);
}

TEST_F(FaultTest, StoppingDuringALongDelayEndsTheDelay) {
    backend->faults().Set("/api/report/upload", Fault(Kind::Delay, "", -1, 600000));
    std::thread client(
        [this] { PostRaw("/api/report/upload", backend::Envelope::EncodeRequest(OneEntry(1))); });
    // Give the request time to reach the delay; Stop must not wait the ten minutes out.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    backend->Stop();
    client.join();
    SUCCEED();
}

TEST_F(FaultTest, SettingsFileCommandLineAndControlRouteSelectFaults) {
    auto data = tmp.Path() / "faulty";
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json")
        << R"({"faults": {"/api/report/alive": {"kind": "error", "text": "from file", "times": 1}}})";
    auto command = backend::CommandLine::Parse(
        {"--data-dir", data.string(), "--fault", "/api/feedback/redpoint=malformed:oops", "--control"});
    ASSERT_EQ(command.action, backend::CommandLine::Action::Run) << command.error;
    StartBackend(command.options);
    EXPECT_EQ(Post("/api/report/alive", JObject::Parse(R"({"sessionId":"x"})")).body, R"({"E":"from file"})");
    EXPECT_EQ(Post("/api/feedback/redpoint", std::make_shared<JObject>()).body, "oops");

    httplib::Client control("127.0.0.1", backend->Port());
    auto set = control.Post("/control/faults", R"({"path": "/", "kind": "http500", "text": "down"})",
                            "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200) << set->body;
    EXPECT_EQ(Get("/").body, "down");
    auto bad = control.Post("/control/faults", R"({"path": "/", "kind": "explode"})", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    auto clear = control.Post("/control/faults", R"({"clear": true})", "application/json");
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->body, "{}");
    EXPECT_EQ(Get("/").status, 200);
}

TEST_F(FaultTest, ControlRouteGivesTheLastRequestOfAPathByteForByte) {
    backend::BackendOptions options;
    options.control = true;
    StartBackend(options);
    httplib::Client control("127.0.0.1", backend->Port());
    auto none = control.Get("/control/request?path=/api/report/upload");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);

    std::string body = backend::Envelope::EncodeRequest(OneEntry(7));
    ASSERT_EQ(PostRaw("/api/report/upload", body).status, 200);
    ASSERT_EQ(PostRaw("/api/report/upload", "not deflate").status, 400);
    auto last = control.Get("/control/request?path=/api/report/upload");
    ASSERT_TRUE(last);
    auto json = JObject::OptParse(last->body, nullptr);
    ASSERT_TRUE(json) << last->body;
    EXPECT_EQ((*json)["count"]->OptInt(0), 2);
    EXPECT_EQ((*json)["body"]->OptString(), engine::Base64::Encode("not deflate"));
    EXPECT_TRUE((*json)["inflated"]->IsNull());

    ASSERT_EQ(PostRaw("/api/report/upload", body).status, 200);
    json = JObject::OptParse(control.Get("/control/request?path=/api/report/upload")->body, nullptr);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["encoding"]->OptString(), "deflate");
    EXPECT_EQ((*json)["contentType"]->OptString(), "application/json");
    EXPECT_EQ(engine::Base64::Decode((*json)["body"]->OptString()).value_or(""), body);
    EXPECT_EQ((*json)["inflated"]->OptString(),
              R"({"P":{"logs":[{"type":"open","sid":"s7","time":7}],"time":7}})");
}

TEST_F(FaultTest, ControlRouteIsAbsentUnlessAskedFor) {
    httplib::Client control("127.0.0.1", backend->Port());
    auto set = control.Post("/control/faults", R"({"path": "/", "kind": "http500"})", "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 404);
    EXPECT_EQ(Get("/").status, 200);
}

TEST(FaultRuleTest, MalformedRulesAreRefusedWithAReason) {
    std::string error;
    for (const char* text : {"", "explode", "delay", "delay:-1", "delay:10s", "delay:9999999", "oversize",
                             "oversize:2000000000"}) {
        error.clear();
        EXPECT_FALSE(FaultRule::FromText(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    auto delay = FaultRule::FromText("delay:250", error);
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->delayMs, 250);
    auto message = FaultRule::FromText("error:a:b", error);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "a:b");
    for (const char* json :
         {R"([])", R"({})", R"({"kind":"reset","delayMs":"1"})", R"({"kind":"reset","times":1.5e20})",
          R"({"kind":"error","text":5})", R"({"kind":1})", R"({"kind":"oversize"})",
          R"({"kind":"oversize","bytes":-1})"}) {
        error.clear();
        EXPECT_FALSE(FaultRule::FromJson(framework::JToken::Parse(json), error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

// Routes that take a name in their path record each name's path; the log keeps the most recent
// MAX_PATHS of them, so requests for ever new names do not grow it.
TEST(RequestLogTest, KeepsTheLastRequestOfTheMostRecentPathsOnly) {
    backend::RequestLog log;
    const std::size_t n = backend::RequestLog::MAX_PATHS;
    for (std::size_t i = 0; i < n; ++i) log.Record("/patches/p" + std::to_string(i), "", "", "b");
    log.Record("/patches/p0", "", "", "again");  // recorded again: now the newest
    log.Record("/patches/new", "", "", "x");
    EXPECT_FALSE(log.Last("/patches/p1")) << "the path recorded longest ago went";
    ASSERT_TRUE(log.Last("/patches/p0"));
    EXPECT_EQ(log.Last("/patches/p0")->body, "again");
    EXPECT_EQ(log.Last("/patches/p0")->count, 2);
    EXPECT_TRUE(log.Last("/patches/new"));
    EXPECT_TRUE(log.Last("/patches/p" + std::to_string(n - 1)));
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) kept += log.Last("/patches/p" + std::to_string(i)) ? 1 : 0;
    EXPECT_EQ(kept + 1, n) << "one old path made room for the new one";
}

}  // namespace
}  // namespace backendtest
