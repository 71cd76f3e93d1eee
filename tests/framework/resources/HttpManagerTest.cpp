#include "framework/resources/HttpManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"

using framework::HttpManager;
using testsupport::LoopbackServer;

namespace {

struct Answer {
    std::optional<std::string> error;
    long code = 0;
    std::string body;
    std::thread::id thread;
    std::string url;
    std::string wwwError;
};

class HttpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        server.Stop();
    }
    HttpManager& http() { return HttpManager::Ins(); }
    framework::HttpResponse Record() {
        return [this](const std::optional<std::string>& error, const engine::WebRequest& www) {
            answers.push_back(
                {error, www.responseCode(), www.text(), std::this_thread::get_id(), www.url, www.error()});
        };
    }
    bool PumpUntil(const std::function<bool()>& pred) { return testsupport::StepUntil(*eng, pred); }
    void PumpFor(std::chrono::milliseconds wall) { testsupport::StepFor(*eng, wall); }

    std::unique_ptr<engine::Engine> eng;
    LoopbackServer server;
    std::vector<Answer> answers;
};

TEST_F(HttpManagerTest, GetSucceedsOnTheMainThreadFromTheFrameLoop) {
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Answer", "42");
        res.set_content("hello there", "text/plain");
    });
    const std::string base = server.Start();
    std::optional<std::string> header;
    auto www = http().SimpleGet(base + "/hello",
                                [&](const std::optional<std::string>& error, const engine::WebRequest& r) {
                                    Record()(error, r);
                                    header = r.GetResponseHeader("x-answer");
                                });
    EXPECT_EQ(http().Count(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    PumpFor(std::chrono::milliseconds(20));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error, std::nullopt);
    EXPECT_EQ(answers[0].code, 200);
    EXPECT_EQ(answers[0].body, "hello there");
    EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
    EXPECT_EQ(header, "42");
    EXPECT_EQ(http().Count(), 0u);
    EXPECT_EQ(engine::Engine::Get().scenes().Find("HttpManager(Auto)") != nullptr, true);
}

TEST_F(HttpManagerTest, ServerReceivesHeadersFormFieldsAndRawBodiesExactly) {
    struct Seen {
        std::string method, contentType, token, field, other, body;
    };
    std::mutex mutex;
    std::vector<Seen> seen;
    auto record = [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        seen.push_back({req.method, req.get_header_value("Content-Type"), req.get_header_value("X-Token"),
                        req.get_param_value("P"), req.get_param_value("q r"), req.body});
        res.set_content("ok", "text/plain");
    };
    server.server().Post("/form", record);
    server.server().Post("/raw", record);
    server.server().Get("/get", record);
    const std::string base = server.Start();

    const std::string json = R"({"version":7,"note":"a&b=c+d %20 é"})";
    http().SimplePost(base + "/form", {{"P", json}, {"q r", "x y"}}, Record());
    const std::string binary("\x78\x9c\x00\x01\xff\r\n", 7);
    auto raw = engine::WebRequest::PostRaw(base + "/raw", binary, "application/octet-stream");
    raw->SetRequestHeader("X-Token", "t0k3n");
    http().Send(raw, Record(), {}, 5.0);
    auto get = engine::WebRequest::Get(base + "/get");
    get->SetRequestHeader("X-Token", "g");
    http().Send(get, Record(), {}, 5.0);

    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 3; }));
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), 3u);
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.body < b.body; });
    // Sorted by body: the GET (empty), the form, the raw bytes.
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].token, "g");
    EXPECT_EQ(seen[1].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[1].field, json);
    EXPECT_EQ(seen[1].other, "x y");
    EXPECT_EQ(seen[2].contentType, "application/octet-stream");
    EXPECT_EQ(seen[2].token, "t0k3n");
    EXPECT_EQ(seen[2].body, binary);
}

TEST_F(HttpManagerTest, FailedTransfersCompleteWithTheirErrorText) {
    server.server().Get("/500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "text/plain");
    });
    server.server().Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            const std::string part(1000, 'y');
            for (int i = 0; i < 5; ++i) sink.write(part.data(), part.size());
            sink.done();
            return true;
        });
    });
    server.server().Get("/dropped", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(10000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // closes the connection after the first part
            const std::string part(1000, 'z');
            sink.write(part.data(), part.size());
            return true;
        });
    });
    const std::string base = server.Start();
    const int closedPort = [] {
        LoopbackServer gone;
        gone.Start();
        return gone.port();
    }();

    struct Case {
        std::string url;
        std::string errorPart;
        long code;
        std::size_t cap = 1 << 20;
    };
    const std::vector<Case> cases = {
        {base + "/500", "HTTP/1.1 500 Internal Server Error", 500},
        {base + "/big", "Response too large: more than 4096 bytes", 200, 4096},
        {base + "/bigchunked", "Response too large: more than 4096 bytes", 200, 4096},
        {base + "/dropped", "transfer closed", 200},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "onnect", 0},
        {"ftp://127.0.0.1/file", "Unsupported address", 0},
    };
    for (const Case& c : cases) {
        auto www = engine::WebRequest::Get(c.url);
        www->maxResponseBytes = c.cap;
        http().Send(www, Record(), {}, 5.0);
    }
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == cases.size(); }));
    // Every request answers once, in the order its transfer ended.
    for (const Case& c : cases) {
        auto it =
            std::find_if(answers.begin(), answers.end(), [&](const Answer& a) { return a.url == c.url; });
        ASSERT_NE(it, answers.end()) << c.url;
        EXPECT_EQ(
            std::count_if(answers.begin(), answers.end(), [&](const Answer& a) { return a.url == c.url; }),
            1);
        ASSERT_TRUE(it->error.has_value()) << c.url;
        EXPECT_NE(it->error->find(c.errorPart), std::string::npos) << c.url << ": " << *it->error;
        EXPECT_EQ(it->code, c.code) << c.url;
        if (c.code == 500) {
            EXPECT_EQ(it->body, "broken");
        }
    }
}

TEST_F(HttpManagerTest, TimeOutIsReportedOnceAndTheLateAnswerIgnored) {
    double now = 1000.0;
    http().client().SetTimeSource([&] { return now; });
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();
        res.set_content("late", "text/plain");
    });
    const std::string base = server.Start();
    http().SimpleGet(base + "/slow", Record());
    http().Get(base + "/slow", Record(), {}, 0.0);  // no time-out
    PumpFor(std::chrono::milliseconds(30));
    now += HttpManager::DEFAUT_TIMEOUT - 0.01;
    PumpFor(std::chrono::milliseconds(10));
    EXPECT_TRUE(answers.empty());
    now += 0.01;
    eng->Step(1.0f / 60.0f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error, std::string(HttpManager::TIMEOUT_ERROR));
    EXPECT_EQ(answers[0].wwwError, HttpManager::TIMEOUT_ERROR);
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
    PumpFor(std::chrono::milliseconds(30));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].error, std::nullopt);
    EXPECT_EQ(answers[1].body, "late");
}

TEST_F(HttpManagerTest, TimeOutRunsOnTheWallClock) {
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();
        res.set_content("late", "text/plain");
    });
    const std::string base = server.Start();
    http().Get(base + "/slow", Record(), {}, 0.5);
    // Frames alone do not time it out: the clock is the wall, not the engine's.
    eng->clock().SetTimeScale(0.0f);
    for (int i = 0; i < 100; ++i) eng->Step(10.0f);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers[0].error, std::string(HttpManager::TIMEOUT_ERROR));
}

TEST_F(HttpManagerTest, NothingIsCalledOnceTheOwnerOrTheRequestIsGone) {
    std::atomic<int> served{0};
    server.server().Get("/wait", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();
        ++served;
        res.set_content("x", "text/plain");
    });
    const std::string base = server.Start();
    engine::Node* owner = engine::Node::Create("Owner");
    bool ownerCalled = false, abortedCalled = false;
    int ownerProgress = 0;
    http().SimpleGet(
        base + "/wait", [&](auto&&, auto&&) { ownerCalled = true; }, [&](float) { ++ownerProgress; }, owner);
    auto aborted = http().SimpleGet(base + "/wait", [&](auto&&, auto&&) { abortedCalled = true; });
    http().SimpleGet(base + "/wait", Record());
    eng->Step(1.0f / 60.0f);
    EXPECT_EQ(ownerProgress, 1);
    engine::Destroy(owner);
    aborted->Abort();
    eng->Step(1.0f / 60.0f);
    EXPECT_EQ(http().Count(), 1u);
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return answers.size() == 1; }));
    PumpFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(ownerCalled);
    EXPECT_EQ(ownerProgress, 1);
    EXPECT_FALSE(abortedCalled);
    EXPECT_EQ(http().Count(), 0u);

    // The manager going away with the engine drops what is still queued without a call.
    LoopbackServer hold;
    hold.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        hold.WaitForRelease();
        res.set_content("x", "text/plain");
    });
    const std::string other = hold.Start();
    bool late = false;
    http().SimpleGet(other + "/", [&](auto&&, auto&&) { late = true; });
    eng->Step(1.0f / 60.0f);
    eng.reset();
    EXPECT_EQ(HttpManager::Current(), nullptr);
    hold.Stop();
    EXPECT_FALSE(late);
}

TEST_F(HttpManagerTest, ProgressRisesToOneAfterTheCompletion) {
    constexpr size_t TOTAL = 200000;
    server.server().Get("/file", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            TOTAL, "application/octet-stream", [&](size_t offset, size_t length, httplib::DataSink& sink) {
                const size_t n = std::min<size_t>(length, 20000);
                const std::string part(n, static_cast<char>('a' + offset % 26));
                std::this_thread::sleep_for(std::chrono::milliseconds(offset < TOTAL / 2 ? 20 : 2));
                sink.write(part.data(), part.size());
                return true;
            });
    });
    const std::string base = server.Start();
    std::vector<float> progress;
    size_t progressAtDone = 0;
    http().SimpleGet(
        base + "/file",
        [&](const std::optional<std::string>& error, const engine::WebRequest& www) {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_EQ(www.text().size(), TOTAL);
            progressAtDone = progress.size();
        },
        [&](float p) { progress.push_back(p); });
    ASSERT_TRUE(PumpUntil([&] { return !progress.empty() && progress.back() == 1.0f; }));
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progressAtDone, progress.size() - 1);  // the last report follows the completion
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
}

TEST_F(HttpManagerTest, QueueIsBoundedAndTransfersBeyondTheClientLimitWait) {
    std::atomic<int> served{0};
    server.server().Get("/n", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("n", "text/plain");
    });
    const std::string base = server.Start();
    http().client().maxActive = 3;
    const int many = 10;
    for (int i = 0; i < many; ++i) http().SimpleGet(base + "/n", Record());
    EXPECT_EQ(http().client().ActiveCount(), 3);
    EXPECT_EQ(http().Count(), static_cast<size_t>(many));
    int mostActive = 0;
    ASSERT_TRUE(PumpUntil([&] {
        mostActive = std::max(mostActive, http().client().ActiveCount());
        return answers.size() == static_cast<size_t>(many);
    }));
    EXPECT_EQ(mostActive, 3);
    for (const Answer& a : answers) EXPECT_EQ(a.error, std::nullopt);
    EXPECT_EQ(served.load(), many);

    answers.clear();
    for (size_t i = 0; i < HttpManager::MAX_QUEUED; ++i)
        http().SimpleGet("file:///nonexistent/queued", Record());
    EXPECT_TRUE(answers.empty());
    http().SimpleGet("file:///nonexistent/one-more", Record());
    ASSERT_EQ(answers.size(), 1u);  // refused at once
    EXPECT_EQ(answers[0].error, std::string("Too many requests"));
    EXPECT_EQ(http().Count(), HttpManager::MAX_QUEUED);
    eng->Step(1.0f / 60.0f);
    EXPECT_EQ(answers.size(), HttpManager::MAX_QUEUED + 1);
    EXPECT_EQ(http().Count(), 0u);

    // Completions that queue again: the new requests wait for the next frame, and the queue
    // never holds more than its bound, during the walk or after it.
    size_t refused = 0, most = 0;
    std::function<void(const std::optional<std::string>&, const engine::WebRequest&)> again =
        [&](const std::optional<std::string>& error, const engine::WebRequest&) {
            if (error == std::string("Too many requests")) ++refused;
            most = std::max(most, http().Count());
        };
    for (size_t i = 0; i < HttpManager::MAX_QUEUED; ++i)
        http().SimpleGet("file:///nonexistent/first",
                         [&](const std::optional<std::string>&, const engine::WebRequest&) {
                             most = std::max(most, http().Count());
                             http().SimpleGet("file:///nonexistent/again", again);
                             http().SimpleGet("file:///nonexistent/again", again);
                         });
    eng->Step(1.0f / 60.0f);
    EXPECT_LE(most, HttpManager::MAX_QUEUED);
    EXPECT_EQ(http().Count(), HttpManager::MAX_QUEUED);
    EXPECT_EQ(refused, HttpManager::MAX_QUEUED);  // one of each pair found the queue full
    eng->Step(1.0f / 60.0f);
    EXPECT_EQ(http().Count(), 0u);
}

}  // namespace
