#include "client/analytics/OrbalCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/ClientConfig.h"
#include "client/ServiceBases.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/crypto/Crypto.h"
#include "engine/platform/PersistentData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/SystemClock.h"
#include "engine/web/Reachability.h"
#include "framework/json/JToken.h"
#include "framework/resources/HttpManager.h"
#include "tests/support/RawHttpPeer.h"
#include "tests/support/TempDir.h"

using client::OrbalCenter;
using framework::JArray;
using framework::JArrayPtr;
using framework::JObject;
using framework::JObjectPtr;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t T0 = 1'700'000'000;

class FixedConfig final : public client::OrbalConfig {
public:
    std::string appId = "app-1";
    std::string AppID() const override { return appId; }
    std::string UDID() const override { return "udid-1"; }
    std::string PkgType() const override { return "desktop"; }
    std::string PkgVersion() const override { return "12.3"; }
    JObjectPtr DeviceInfo() const override { return JObject::Parse(R"({"model":"pc"})"); }
};

// A loopback back-end centre that decodes what it receives the way the service must: inflate the
// body as raw DEFLATE, parse {"P": ...}. Handlers run on peer threads; members are read under the lock.
class CentrePeer {
public:
    using Request = testsupport::RawHttpPeer::Request;
    using Response = testsupport::RawHttpPeer::Response;
    struct Received {
        std::string path;
        std::string contentType;
        std::string contentEncoding;
        std::string inflated;  // the body inflated, byte for byte
        JObjectPtr params;     // its "P"
    };
    // How the peer answers an upload; default {"P":{}}.
    using Answer = std::function<Response(const Request&)>;

    CentrePeer()
        : _server([this](const Request& req) {
              if (req.method != "POST") return Response{};
              Received r;
              r.path = req.path;
              r.contentType = req.Header("content-type");
              r.contentEncoding = req.Header("content-encoding");
              auto plain = engine::Deflate::Inflate(req.body);
              r.inflated = plain.value_or("<not raw deflate>");
              JObjectPtr top = plain ? JObject::OptParse(*plain, nullptr) : nullptr;
              r.params = top ? (*top)["P"]->GetObject() : nullptr;
              Answer answer;
              {
                  std::lock_guard lock(_mutex);
                  _received.push_back(r);
                  answer = req.path == "/api/report/upload" ? _upload : nullptr;
              }
              if (answer) return answer(req);
              Response res;
              res.body = R"({"P":{}})";
              return res;
          }) {}
    std::string Start() { return _server.Start(); }
    std::string Base() const { return _server.Base(); }
    void Stop() {
        Release();
        _server.Stop();
    }
    void SetUploadAnswer(Answer a) {
        std::lock_guard lock(_mutex);
        _upload = std::move(a);
    }
    std::vector<Received> Received_(const std::string& path = "") {
        std::lock_guard lock(_mutex);
        std::vector<Received> out;
        for (auto& r : _received)
            if (path.empty() || r.path == path) out.push_back(r);
        return out;
    }
    std::vector<Received> Uploads() { return Received_("/api/report/upload"); }
    // Every uploaded entry's text, with how many times it arrived.
    std::map<std::string, int> EntryCounts() {
        std::map<std::string, int> counts;
        for (auto& u : Uploads())
            if (u.params) {
                JArrayPtr logs = (*u.params)["logs"]->OptArray();
                for (auto& e : *logs) ++counts[e->ToString()];
            }
        return counts;
    }
    // A gate handlers wait at (at most limit) until the test releases it.
    void WaitForRelease(std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
        std::unique_lock lock(_mutex);
        _cv.wait_for(lock, limit, [this] { return _released; });
    }
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _cv.notify_all();
    }
    static Response Json(std::string body) {
        Response res;
        res.body = std::move(body);
        return res;
    }

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _released = false;
    std::vector<Received> _received;
    Answer _upload;
    testsupport::RawHttpPeer _server;
};

class OrbalCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Engine::ResetStatics();
        engine::SystemClock::SetManual(T0, 0);
        engine::PersistentData::SetPath(dir.Path());
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        if (HasFailure())
            for (auto& line : lines.Lines()) std::cerr << "log: " << line.text << "\n";
        eng.reset();
        peer.Stop();
        engine::ProcessState::ResetAll();
        engine::Engine::ResetStatics();
    }

    // Points the centre at the loopback peer and waits until reachability saw it answer.
    void Connect() {
        client::ServiceBases bases;
        bases.center = peer.Start();
        client::ServiceBases::Install(bases);
        framework::HttpManager::Ins().client().SetTimeSource([this] { return wall; });
        ASSERT_TRUE(Settle([] { return engine::Reachability::IsReachable(); }));
    }
    void Init() { OrbalCenter::Init(config); }

    // One frame of dt seconds: the wall clock moves with it.
    void Frame(float dt) {
        engine::SystemClock::Advance(dt);
        wall += dt;
        eng->Step(dt);
    }
    // Frames of 0 s (no timer moves) until pred holds, for answers arriving on other threads.
    bool Settle(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!pred() && std::chrono::steady_clock::now() < end) {
            eng->Step(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
    // Runs seconds of one-second frames, letting each request in flight finish before the next.
    void Run(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            Frame(1.0f);
            Settle([] { return !OrbalCenter::IsSendingLog() && framework::HttpManager::Ins().Count() == 0; });
        }
    }

    fs::path Orbal(const std::string& name) const { return dir.Path() / "orbal" / name; }
    std::string ReadText(const std::string& name) const {
        std::string error;
        return engine::PersistentData::Read(Orbal(name), error).value_or("<missing>");
    }
    JArrayPtr LogFile(std::int64_t n) const { return JArray::Parse(ReadText("event/" + std::to_string(n))); }
    // Every entry in the log files on disk, oldest file first.
    std::vector<JObjectPtr> AllEntries() const {
        std::vector<JObjectPtr> out;
        for (std::int64_t n : OrbalCenter::LogFiles()) {
            JArrayPtr file = LogFile(n);
            for (auto& e : *file) out.push_back(e->AsObject());
        }
        return out;
    }
    static std::vector<std::string> Types(const std::vector<JObjectPtr>& entries) {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back((*e)["type"]->OptString());
        return out;
    }
    // A log file of count login entries numbered from first.
    void WriteLog(std::int64_t name, int count, int first = 0) {
        auto a = std::make_shared<JArray>();
        for (int i = 0; i < count; ++i) {
            auto e = std::make_shared<JObject>();
            e->Add("type", "login");
            e->Add("time", T0 - 100);
            e->Add("sid", "old");
            e->Add("uid", "u" + std::to_string(first + i));
            e->Add("name", "none");
            a->AddToken(e);
        }
        testsupport::WriteFile(Orbal("event/" + std::to_string(name)), a->ToString());
    }
    // A stored session that goes on when the centre starts now.
    void WriteLiveSession() {
        testsupport::WriteFile(Orbal("session"), R"({"se":"s-live","start":)" + std::to_string(T0 - 60) +
                                                     R"(,"last":)" + std::to_string(T0 - 5) + "}");
    }

    engine::LogCapture lines;
    testsupport::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<FixedConfig> config = std::make_shared<FixedConfig>();
    CentrePeer peer;
    double wall = 1000.0;
};

TEST_F(OrbalCenterTest, TheEnvelopeIsRawDeflateOfTheCompactParamsByteForByte) {
    WriteLiveSession();
    testsupport::WriteFile(
        Orbal("event/1699999000"),
        R"([{"type":"login","time":1699999000,"sid":"s-live","uid":"玩家","name":"none"}])");
    Connect();
    Init();
    EXPECT_EQ(OrbalCenter::SessionID(), "s-live") << "a session away 5 s goes on";
    Run(2);
    auto uploads = peer.Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].contentType, "application/json");
    EXPECT_EQ(uploads[0].contentEncoding, "deflate");
    EXPECT_EQ(
        uploads[0].inflated,
        R"({"P":{"logs":[{"type":"login","time":1699999000,"sid":"s-live","uid":"\u73A9\u5BB6","name":"none"}],"time":)" +
            std::to_string(T0 + 1) + "}}");
    EXPECT_TRUE(OrbalCenter::LogFiles().empty()) << "delivered: the file is gone";
    EXPECT_EQ(OrbalCenter::ApiUrl("http://h", "Order.GetList"), "http://h/api/order/getlist");
}

TEST_F(OrbalCenterTest, AFileOf120IsSentAs50Then50Then20EachEntryOnceAndOnlyOpenBatchesCarryTheApp) {
    WriteLog(T0 - 500, 120);
    Connect();
    Init();  // a new session: its open entry starts a file of its own (the newest holds 120)
    ASSERT_EQ(OrbalCenter::LogFiles().size(), 2u);
    Run(40);
    auto uploads = peer.Uploads();
    ASSERT_EQ(uploads.size(), 4u);
    std::vector<int> sizes;
    for (auto& u : uploads) sizes.push_back((*u.params)["logs"]->AsArray()->Count());
    EXPECT_EQ(sizes, (std::vector<int>{50, 50, 20, 1}));
    auto counts = peer.EntryCounts();
    EXPECT_EQ(counts.size(), 121u);
    for (auto& [entry, n] : counts) EXPECT_EQ(n, 1) << entry;
    for (int i = 0; i < 3; ++i)
        for (const char* member : {"appId", "pkgType", "pkgVersion", "udid", "info"})
            EXPECT_FALSE((*uploads[i].params).ContainsKey(member)) << "batch " << i << " has " << member;
    const JObject& open = *uploads[3].params;
    EXPECT_EQ(open["appId"]->OptString(), "app-1");
    EXPECT_EQ(open["pkgType"]->OptString(), "desktop");
    EXPECT_EQ(open["pkgVersion"]->OptString(), "12.3");
    EXPECT_EQ(open["udid"]->OptString(), "udid-1");
    EXPECT_EQ(open["info"]->ToString(), R"({"model":"pc"})");
    // One upload start at most every five seconds, each after the previous answer.
    EXPECT_EQ(OrbalCenter::UploadsSent(), 4);
    EXPECT_TRUE(OrbalCenter::LogFiles().empty());
    EXPECT_EQ(OrbalCenter::LogCount(), 0);
}

TEST_F(OrbalCenterTest, EntriesLoggedWhileAnUploadIsInFlightWaitInThePendingFileAndGoNext) {
    WriteLiveSession();
    WriteLog(T0 - 500, 3);
    peer.SetUploadAnswer([this](const CentrePeer::Request&) {
        peer.WaitForRelease();
        return CentrePeer::Json(R"({"P":{}})");
    });
    Connect();
    Init();
    Frame(1.0f);
    ASSERT_TRUE(OrbalCenter::IsSendingLog());
    OrbalCenter::SetAccount("u-new", "Ann");
    OrbalCenter::SetAccount("u-other", "Bob");  // close, open, login
    EXPECT_EQ(OrbalCenter::PendingCount(), 4);
    EXPECT_EQ(JArray::Parse(ReadText("event/pending"))->Count(), 4);
    EXPECT_EQ(LogFile(T0 - 500)->Count(), 3) << "the file on its way is left alone";
    peer.Release();
    ASSERT_TRUE(Settle([] { return !OrbalCenter::IsSendingLog(); }));
    EXPECT_EQ(OrbalCenter::PendingCount(), 0);
    EXPECT_FALSE(fs::exists(Orbal("event/pending")));
    // The delivered file was the current one; the pending entries start the next.
    EXPECT_EQ(Types(AllEntries()), (std::vector<std::string>{"login", "close", "open", "login"}));
    Run(10);
    auto counts = peer.EntryCounts();
    EXPECT_EQ(counts.size(), 7u);
    for (auto& [entry, n] : counts) EXPECT_EQ(n, 1) << entry;
}

// Every failure keeps the batch on disk with one "Report failed" line; once the peer answers
// again the entries arrive, each exactly once.
TEST_F(OrbalCenterTest, FailedUploadsKeepTheirBatchForTheNextTry) {
    struct Fault {
        const char* name;
        CentrePeer::Answer answer;
        const char* logged;
    };
    const std::vector<Fault> faults = {
        {"HTTP 500",
         [](const CentrePeer::Request&) {
             CentrePeer::Response res;
             res.status = 500;
             res.body = "oops";
             return res;
         },
         "500"},
        {"a body that is not JSON",
         [](const CentrePeer::Request&) { return CentrePeer::Json("<html>hi</html>"); },
         "Response format error!"},
        {"a connection dropped mid-answer",
         [](const CentrePeer::Request&) {
             CentrePeer::Response res = CentrePeer::Json(R"({"P":{"hbTime":60,"config":{}}})");
             res.cutAfter = 80;  // the headers and part of the body
             return res;
         },
         "Report failed: "},
        {"an answer of many megabytes",
         [](const CentrePeer::Request&) {
             return CentrePeer::Json(R"({"P":")" + std::string(3u << 20, 'x') + R"("})");
         },
         "Report failed: "},
    };
    WriteLiveSession();
    Connect();
    Init();
    for (std::size_t i = 0; i < faults.size(); ++i) {
        SCOPED_TRACE(faults[i].name);
        WriteLog(T0 - 900 + static_cast<int>(i), 2, static_cast<int>(i) * 10);
        peer.SetUploadAnswer(faults[i].answer);
        engine::LogCapture log;
        const int before = OrbalCenter::UploadsSent();
        Run(6);
        EXPECT_EQ(OrbalCenter::UploadsSent(), before + 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[OrbalCenter] Report failed: ")) << faults[i].name;
        EXPECT_TRUE(log.Contains(faults[i].logged));
        EXPECT_EQ(LogFile(T0 - 900 + static_cast<int>(i))->Count(), 2);
        EXPECT_FALSE(OrbalCenter::IsSendingLog());
    }
    peer.SetUploadAnswer(nullptr);
    const auto failedTries = peer.Uploads().size();
    Run(40);
    EXPECT_TRUE(OrbalCenter::LogFiles().empty());
    std::map<std::string, int> delivered;
    auto uploads = peer.Uploads();
    for (std::size_t i = failedTries; i < uploads.size(); ++i) {
        JArrayPtr logs = (*uploads[i].params)["logs"]->AsArray();
        for (auto& e : *logs) ++delivered[e->ToString()];
    }
    EXPECT_EQ(delivered.size(), 8u);
    for (auto& [entry, n] : delivered) EXPECT_EQ(n, 1) << entry;
}

TEST_F(OrbalCenterTest, AStalledPeerTimesOutAndTheUploadIsRetried) {
    WriteLiveSession();
    WriteLog(T0 - 500, 2);
    std::atomic<int> calls{0};
    peer.SetUploadAnswer([&](const CentrePeer::Request&) {
        if (calls++ == 0) peer.WaitForRelease(std::chrono::milliseconds(2000));
        return CentrePeer::Json(R"({"P":{}})");
    });
    Connect();
    Init();
    engine::LogCapture log;
    Frame(1.0f);
    ASSERT_TRUE(OrbalCenter::IsSendingLog());
    wall += OrbalCenter::REQUEST_TIMEOUT + 1;  // the queue's clock passes the time-out
    Frame(0.0f);
    EXPECT_FALSE(OrbalCenter::IsSendingLog());
    EXPECT_TRUE(log.Contains("[OrbalCenter] Report failed: TimeOut"));
    EXPECT_EQ(LogFile(T0 - 500)->Count(), 2);
    peer.Release();
    Run(15);
    EXPECT_TRUE(OrbalCenter::LogFiles().empty());
    EXPECT_EQ(OrbalCenter::UploadsSent(), 2);
}

TEST_F(OrbalCenterTest, AnUploadWhoseQueueIsDestroyedIsTakenAsFailedAndRetried) {
    WriteLiveSession();
    WriteLog(T0 - 500, 2);
    std::atomic<int> calls{0};
    peer.SetUploadAnswer([&](const CentrePeer::Request&) {
        if (calls++ == 0) peer.WaitForRelease(std::chrono::milliseconds(1000));
        return CentrePeer::Json(R"({"P":{}})");
    });
    Connect();
    Init();
    Frame(1.0f);
    ASSERT_TRUE(OrbalCenter::IsSendingLog());
    OrbalCenter::SetAccount("u-late", "n");
    EXPECT_EQ(OrbalCenter::PendingCount(), 1);
    // A client restart destroys the request queue, and its requests go unanswered.
    engine::Destroy(framework::HttpManager::Current()->node());
    Frame(0.0f);
    Frame(0.0f);
    EXPECT_FALSE(OrbalCenter::IsSendingLog());
    EXPECT_EQ(OrbalCenter::PendingCount(), 0) << "the pending entry joined the log";
    EXPECT_TRUE(lines.Contains("[OrbalCenter] Report failed: the request was dropped"));
    peer.Release();
    framework::HttpManager::Ins().client().SetTimeSource([this] { return wall; });
    ASSERT_TRUE(Settle([] { return engine::Reachability::IsReachable(); }));
    Run(15);
    EXPECT_TRUE(OrbalCenter::LogFiles().empty());
    auto counts = peer.EntryCounts();
    EXPECT_EQ(counts.size(), 3u);
}

TEST_F(OrbalCenterTest, WithoutAnAppIdABatchWithAnOpenEntryStaysAndIsReportedOnce) {
    config->appId.clear();
    Connect();
    Init();  // a new session: its open entry needs the app's identity
    Run(12);
    EXPECT_EQ(peer.Uploads().size(), 0u);
    EXPECT_EQ(OrbalCenter::UploadsSent(), 0);
    std::size_t said = 0;
    for (auto& line : lines.Lines()) said += line.text == "[OrbalCenter] Report failed: AppID is null";
    EXPECT_EQ(said, 1u) << "said once, not every second";
    EXPECT_EQ(Types(AllEntries()), (std::vector<std::string>{"open"}));
    config->appId = "app-2";
    Run(2);
    ASSERT_EQ(peer.Uploads().size(), 1u);
    EXPECT_EQ((*peer.Uploads()[0].params)["appId"]->OptString(), "app-2");
}

TEST_F(OrbalCenterTest, AServiceErrorCountsAsDeliveredWithItsLine) {
    WriteLiveSession();
    WriteLog(T0 - 500, 2);
    peer.SetUploadAnswer(
        [](const CentrePeer::Request&) { return CentrePeer::Json(R"({"E":"unknown app"})"); });
    Connect();
    Init();
    engine::LogCapture log;
    Run(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[OrbalCenter] Report error: unknown app"));
    EXPECT_TRUE(OrbalCenter::LogFiles().empty());
    Run(10);
    EXPECT_EQ(peer.Uploads().size(), 1u) << "nothing is sent again";
}

TEST_F(OrbalCenterTest, HbTime60SendsAliveEvery60SecondsAlsoAfterARestart) {
    WriteLiveSession();
    WriteLog(T0 - 500, 1);
    peer.SetUploadAnswer(
        [](const CentrePeer::Request&) { return CentrePeer::Json(R"({"P":{"hbTime":60}})"); });
    Connect();
    Init();
    Run(1);
    ASSERT_EQ(OrbalCenter::HbInterval(), 60);
    EXPECT_EQ(ReadText("param"), R"({"hbInterval":60})");
    Run(59);
    EXPECT_EQ(peer.Received_("/api/report/alive").size(), 0u);
    Run(1);
    auto alive = peer.Received_("/api/report/alive");
    ASSERT_EQ(alive.size(), 1u);
    EXPECT_EQ(alive[0].inflated, R"({"P":{"sessionId":"s-live"}})");
    Run(60);
    EXPECT_EQ(peer.Received_("/api/report/alive").size(), 2u);

    // A new process on the same data directory.
    eng.reset();
    engine::ProcessState::ResetAll();
    engine::SystemClock::SetManual(T0 + 200, 0);
    engine::PersistentData::SetPath(dir.Path());
    eng = std::make_unique<engine::Engine>();
    client::ServiceBases bases;
    bases.center = peer.Base();
    client::ServiceBases::Install(bases);
    framework::HttpManager::Ins().client().SetTimeSource([this] { return wall; });
    ASSERT_TRUE(Settle([] { return engine::Reachability::IsReachable(); }));
    Init();
    EXPECT_EQ(OrbalCenter::HbInterval(), 60);
    Run(61);
    EXPECT_EQ(peer.Received_("/api/report/alive").size(), 3u);
}

TEST_F(OrbalCenterTest, HbTimeThatIsNegativeOrNotANumberMeansNoHeartbeat) {
    struct Case {
        const char* json;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"-5", 0},
                                           {"\"60\"", 0},
                                           {"true", 0},
                                           {"{}", 0},
                                           {"null", 0},
                                           {"45.9", 45},
                                           {"1e300", OrbalCenter::MAX_HEARTBEAT},
                                           {"30", 30}}) {
        auto o = JObject::Parse(std::string(R"({"hbTime":)") + c.json + "}");
        EXPECT_EQ(OrbalCenter::HeartbeatOf((*o)["hbTime"]), c.expected) << c.json;
    }
    WriteLiveSession();
    testsupport::WriteFile(Orbal("param"), R"({"hbInterval":60})");
    WriteLog(T0 - 500, 1);
    peer.SetUploadAnswer(
        [](const CentrePeer::Request&) { return CentrePeer::Json(R"({"P":{"hbTime":-60}})"); });
    Connect();
    Init();
    ASSERT_EQ(OrbalCenter::HbInterval(), 60);
    Run(1);
    EXPECT_EQ(OrbalCenter::HbInterval(), 0);
    EXPECT_EQ(ReadText("param"), R"({"hbInterval":0})");
    Run(130);
    EXPECT_EQ(peer.Received_("/api/report/alive").size(), 0u);
}

TEST_F(OrbalCenterTest, TheRemoteConfigurationReachesTheServerLayerAndIsToldAgainAtTheNextStart) {
    WriteLiveSession();
    WriteLog(T0 - 500, 1);
    peer.SetUploadAnswer([](const CentrePeer::Request&) {
        return CentrePeer::Json(R"({"P":{"hbTime":0,"config":{"SupportIAP":true,"share_url":"http://s"}}})");
    });
    client::ClientConfig cfg;
    cfg.Set(JObject());
    int changes = 0;
    cfg.AddOnChange([&] { ++changes; });
    Connect();
    Init();
    EXPECT_EQ(changes, 1) << "told the (empty) stored configuration at start";
    EXPECT_FALSE(cfg.SupportIAP);
    Run(2);
    EXPECT_TRUE(cfg.SupportIAP);
    EXPECT_EQ(cfg.ShareURL, "http://s");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(ReadText("config"), R"({"SupportIAP":true,"share_url":"http://s"})");

    OrbalCenter::Reset();
    client::ClientConfig fresh;
    fresh.Set(JObject());
    Init();
    EXPECT_TRUE(fresh.SupportIAP) << "the stored configuration is told at start";
}

class OrbalSessionTest : public OrbalCenterTest {};

TEST_F(OrbalSessionTest, BackWithin20SecondsKeepsTheSessionAfter40ClosesItWithTheOldLast) {
    Init();
    const std::string first = OrbalCenter::SessionID();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Types(AllEntries()), (std::vector<std::string>{"open"}));
    for (int i = 0; i < 12; ++i) Frame(1.0f);  // the sign of life is written every 5 s
    const auto last = (*JObject::Parse(ReadText("session")))["last"]->AsLong();
    EXPECT_EQ(last, T0 + 11);

    eng->NotifyPause(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString(OrbalCenter::ALIVE_KEY), std::to_string(T0 + 12));
    engine::SystemClock::Advance(20);
    eng->NotifyPause(false);
    EXPECT_EQ(OrbalCenter::SessionID(), first);
    EXPECT_EQ(AllEntries().size(), 1u);

    for (int i = 0; i < 3; ++i) Frame(1.0f);
    const auto lastBeforeLeaving = (*JObject::Parse(ReadText("session")))["last"]->AsLong();
    eng->NotifyPause(true);
    engine::SystemClock::Advance(40);
    eng->NotifyPause(false);
    EXPECT_NE(OrbalCenter::SessionID(), first);
    auto entries = AllEntries();
    ASSERT_EQ(Types(entries), (std::vector<std::string>{"open", "close", "open"}));
    EXPECT_EQ((*entries[1])["sid"]->OptString(), first);
    EXPECT_EQ((*entries[1])["time"]->AsLong(), lastBeforeLeaving);
    EXPECT_EQ((*entries[2])["sid"]->OptString(), OrbalCenter::SessionID());
    EXPECT_EQ(OrbalCenter::SessionStart(), engine::SystemClock::Now());
}

TEST_F(OrbalSessionTest, AccountsLogOneLoginEachAndANewUserClosesThePreviousSession) {
    Init();
    OrbalCenter::SetAccount("dev-1", "none");
    OrbalCenter::SetAccount("dev-1", "none");
    const std::string first = OrbalCenter::SessionID();
    auto entries = AllEntries();
    ASSERT_EQ(Types(entries), (std::vector<std::string>{"open", "login"}));
    EXPECT_EQ(entries[1]->ToString(), R"({"type":"login","time":)" + std::to_string(T0) + R"(,"sid":")" +
                                          first + R"(","uid":"dev-1","name":"none"})");
    EXPECT_FALSE(entries[0]->ContainsKey("uid")) << "no user yet when the session opened";
    engine::SystemClock::Advance(3);
    OrbalCenter::SetAccount("u-2", "Ann");
    entries = AllEntries();
    ASSERT_EQ(Types(entries), (std::vector<std::string>{"open", "login", "close", "open", "login"}));
    EXPECT_EQ(entries[2]->ToString(),
              R"({"type":"close","sid":")" + first + R"(","time":)" + std::to_string(T0 + 3) + "}");
    EXPECT_EQ(entries[3]->ToString(), R"({"type":"open","sid":")" + OrbalCenter::SessionID() +
                                          R"(","time":)" + std::to_string(T0 + 3) + R"(,"uid":"dev-1"})");
    EXPECT_EQ((*entries[4])["uid"]->OptString(), "u-2");
}

TEST_F(OrbalSessionTest, FullFilesRotateIntoConsecutiveNamesWithinOneSecondAndOldOnesExpire) {
    const std::int64_t fifteenDays = T0 - 15 * 24 * 3600, thirteenDays = T0 - 13 * 24 * 3600;
    WriteLog(fifteenDays, 3);
    WriteLog(thirteenDays, 3, 100);
    WriteLog(T0 - 60, 49, 200);
    Init();  // the open entry fills the newest file to 50
    EXPECT_EQ(OrbalCenter::LogCount(), 50);
    // One login, then a close, an open and a login for each new user: 52 entries.
    for (int i = 0; i < 18; ++i) OrbalCenter::SetAccount("u" + std::to_string(i), "n");
    // The first login rotated: the fifteen-day file is gone, the thirteen-day one stays.
    std::vector<std::int64_t> files = OrbalCenter::LogFiles();
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], thirteenDays);
    EXPECT_EQ(files[1], T0 - 60);
    EXPECT_EQ(files[2], T0);
    EXPECT_EQ(files[3], T0 + 1) << "a second file in the same second takes the next name";
    EXPECT_EQ(LogFile(T0)->Count(), 50);
    EXPECT_EQ(LogFile(T0 + 1)->Count(), 2);
    EXPECT_EQ(OrbalCenter::CurLogFile(), (dir.Path() / "orbal/event" / std::to_string(T0 + 1)).string());
}

TEST_F(OrbalSessionTest, WithoutABackEndTheLogStaysOnDiskAndNothingComplains) {
    engine::LogCapture log;
    Init();
    OrbalCenter::SetAccount("dev", "none");
    for (int i = 0; i < 30; ++i) Frame(1.0f);
    EXPECT_EQ(OrbalCenter::UploadsSent(), 0);
    EXPECT_EQ(AllEntries().size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(OrbalCenter::FeedBackURL(), std::nullopt);
    EXPECT_EQ(OrbalCenter::CheckUpdateURL(), std::nullopt);
    bool answered = false, red = true;
    OrbalCenter::CheckFeedbackRedPoint("dev", [&](bool r) {
        answered = true;
        red = r;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(red);
}

TEST_F(OrbalSessionTest, StoredFilesThatDoNotParseReadAsEmptyWithOneLineEach) {
    testsupport::WriteFile(Orbal("param"), R"({"hbInter)");
    testsupport::WriteFile(Orbal("config"), "[1,2]");
    testsupport::WriteFile(Orbal("session"), "garbage");
    testsupport::WriteFile(Orbal("event/1699990000"), R"([{"type":"login","ti)");
    testsupport::WriteFile(Orbal("event/pending"), "\x01\x02");
    testsupport::WriteFile(Orbal("event/1699990001.tmp"), "half a wri");
    engine::LogCapture log;
    Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
    for (const char* name : {"param", "config", "session", "event/1699990000", "event/pending"})
        EXPECT_TRUE(log.Contains((dir.Path() / "orbal" / name).string())) << name;
    EXPECT_EQ(OrbalCenter::HbInterval(), 0);
    EXPECT_EQ(OrbalCenter::Config()->Count(), 0);
    EXPECT_EQ(OrbalCenter::SessionID().size(), 32u) << "a new session";
    EXPECT_EQ(ReadText("param"), "{}") << "replaced, so the next start reads it quietly";
    EXPECT_EQ(ReadText("config"), "{}");
    EXPECT_FALSE(fs::exists(Orbal("event/1699990001.tmp")));
    EXPECT_FALSE(fs::exists(Orbal("event/pending")));
    EXPECT_EQ(Types(AllEntries()), (std::vector<std::string>{"open"}));
}

TEST_F(OrbalSessionTest, OlderVersionsPreferenceKeysMoveIntoFiles) {
    engine::PlayerPrefs::SetInt("X_HB_INTERVAL", 30);
    engine::PlayerPrefs::SetString("X_CONFIG", R"({"a":1})");
    engine::PlayerPrefs::SetString("X_ALIVE", std::to_string(T0 - 10));
    engine::PlayerPrefs::SetString("X_SESSION_NOW", "sid-old," + std::to_string(T0 - 100));
    engine::PlayerPrefs::SetString("X_SESSION_LOG",
                                   R"([{"type":"login","time":5,"sid":"sid-old","uid":"u","name":"n"}])");
    Init();
    EXPECT_EQ(OrbalCenter::HbInterval(), 30);
    EXPECT_EQ(ReadText("param"), R"({"hbInterval":30})");
    EXPECT_EQ(ReadText("config"), R"({"a":1})");
    EXPECT_EQ(OrbalCenter::SessionID(), "sid-old") << "away 10 s: the old session goes on";
    EXPECT_EQ(OrbalCenter::SessionStart(), T0 - 100);
    auto entries = AllEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ((*entries[0])["sid"]->OptString(), "sid-old");
    for (const char* key : {"X_HB_INTERVAL", "X_CONFIG", "X_ALIVE", "X_SESSION_NOW", "X_SESSION_LOG"})
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
}

TEST_F(OrbalCenterTest, FeedbackAddressAndRedPoint) {
    Connect();
    const std::string base = peer.Base();
    OrbalCenter::SetAccount("u 1&x", "n");
    EXPECT_EQ(OrbalCenter::FeedBackURL(), base + "/feedback?uid=u%201%26x");
    Init();
    EXPECT_EQ(OrbalCenter::FeedBackURL(), base + "/feedback?appId=app-1&udid=udid-1&uid=u%201%26x");
    EXPECT_EQ(OrbalCenter::CheckUpdateURL(), base + "/api/update/check");

    std::vector<bool> answers;
    OrbalCenter::CheckFeedbackRedPoint("u9", [&](bool red) { answers.push_back(red); });
    ASSERT_TRUE(Settle([&] { return answers.size() == 1; }));
    EXPECT_FALSE(answers[0]) << "the peer's default answer is no boolean";
    auto asked = peer.Received_("/api/feedback/redpoint");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].inflated, R"({"P":{"appId":"app-1","udid":"udid-1","uid":"u9"}})");
}

TEST(OrbalAnswerTest, AnswersDecodeIntoAServiceErrorOrThePayload) {
    struct Case {
        const char* text;
        std::optional<std::string> error;
        const char* payload;  // compact JSON, or null for none
    };
    const std::vector<Case> cases = {
        {R"({"P":{"hbTime":5}})", std::nullopt, R"({"hbTime":5})"},
        {R"({"P":true})", std::nullopt, "True"},
        {R"({"E":"denied","P":1})", "denied", nullptr},
        {R"({"E":5,"P":1})", std::nullopt, "1"},
        {R"({})", std::nullopt, nullptr},
        {R"([1])", "Response format error!", nullptr},
        {"not json", "Response format error!", nullptr},
        {"", "Response format error!", nullptr},
        {R"({"P":)", "Response format error!", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> error;
        framework::JTokenPtr payload;
        OrbalCenter::DecodeAnswer(c.text, error, payload);
        EXPECT_EQ(error, c.error) << c.text;
        if (c.payload)
            EXPECT_TRUE(payload && payload->ToString() == c.payload) << c.text;
        else
            EXPECT_FALSE(payload) << c.text;
    }
}

}  // namespace

namespace {

TEST(OrbalSessionIdTest, SeededIdsRepeatForOneSeedAndClockAndDifferOtherwise) {
    engine::SystemClock::SetManual(T0, 0);
    auto a = OrbalCenter::SeededIds(7), b = OrbalCenter::SeededIds(7), c = OrbalCenter::SeededIds(8);
    const std::string a1 = a(), a2 = a();
    EXPECT_EQ(a1.size(), 32u);
    EXPECT_EQ(a1.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a1, a2) << "each id is new";
    EXPECT_EQ(b(), a1) << "the same seed at the same time repeats";
    EXPECT_NE(c(), a1);
    engine::SystemClock::Advance(0.001);
    EXPECT_NE(OrbalCenter::SeededIds(7)(), a1) << "a start a millisecond later differs";
    engine::SystemClock::UseSystem();
    EXPECT_NE(engine::Crypto::RandomHex(16), engine::Crypto::RandomHex(16));
}

}  // namespace
