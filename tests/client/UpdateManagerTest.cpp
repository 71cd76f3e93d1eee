// Hot update against a loopback update service: the check, the patch set fetched into a staging
// folder and committed, verification, refused names and addresses, and interrupted updates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "client/update/UpdateManager.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/json/JToken.h"
#include "framework/resources/HttpManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using client::UpdateManager;

constexpr int APP_VERSION = 7;

// Records what the manager reports; fetches a found patch as the menu module does.
class Listener : public client::IUpdateListener {
public:
    std::vector<std::string> events;
    void OnPassUpdate() override { events.push_back("pass"); }
    void OnFindMainUpdate(const std::string& info) override { events.push_back("main:" + info); }
    void OnFindPatchUpdate(const std::string& info, float size) override {
        events.push_back("patch:" + info + ":" + std::to_string(static_cast<int>(size)));
        UpdateManager::Ins().GotoPatchUpdate();
    }
    void OnPatchDownloadFail(const std::string& e) override { events.push_back("fail:" + e); }
    void OnPatchDownloadFinish() override { events.push_back("finish"); }
    void OnVerifyFail() override { events.push_back("verifyFail"); }
    void OnVerifySuccess() override { events.push_back("verified"); }
    void OnError(const std::string& e) override { events.push_back("error:" + e); }
};

class UpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::ResourceLoader::SetPackagedRoot(std::string(HM_SOURCE_DIR) + "/assets");
        eng = std::make_unique<engine::Engine>();
        server.server().Post("/check", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            checks.push_back(req.has_param("P") ? req.get_param_value("P") : "");
            res.set_content(answer, "application/json");
        });
        server.server().Get(R"(/files/(.+)/(\d+))",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                std::lock_guard lock(mutex);
                                auto f = files.find(req.matches[1]);
                                if (f == files.end()) {
                                    res.status = 404;
                                    return;
                                }
                                res.set_content(f->second, "application/octet-stream");
                            });
        base = server.Start();
    }
    void TearDown() override {
        eng.reset();
        server.Stop();
        engine::ProcessState::ResetAll();
    }

    void SetAnswer(std::string a) {
        std::lock_guard lock(mutex);
        answer = std::move(a);
    }
    // An answer of that type listing name -> (version, content or "" to delete).
    std::string Answer(int type, int patchVersion,
                       const std::map<std::string, std::pair<int, std::string>>& set) {
        std::string patches;
        for (const auto& [name, p] : set) {
            if (!patches.empty()) patches += ",";
            std::string md5 = p.second.empty() ? "" : engine::Crypto::Md5Hex(p.second);
            patches += "\"" + name + "\"" + ":{\"Version\":" + std::to_string(p.first) +
                       ",\"Size\":" + std::to_string(p.second.size()) + ",\"MD5\":\"" + md5 + "\"}";
            std::lock_guard lock(mutex);
            if (!p.second.empty()) files[name] = p.second;
        }
        return "{\"P\":{\"Type\":" + std::to_string(type) +
               ",\"PatchVersion\":" + std::to_string(patchVersion) + ",\"URL\":\"" + base +
               "/files/{0}/{1}\",\"Info\":\"news\",\"Patches\":{" + patches + "}}}";
    }
    UpdateManager& Start(bool enable = true) {
        UpdateManager& m = UpdateManager::Ins();
        m.Init(APP_VERSION, enable, dir.Path());
        return m;
    }
    void Check(UpdateManager& m) {
        auto custom = framework::JObject::Parse(R"({"appId":"app-1","udid":"d"})");
        m.CheckUpdate(base + "/check", custom, &listener);
    }
    bool Settle(UpdateManager& m) {
        return testsupport::StepUntil(*eng, [&] {
            return !m.CheckInFlight() && framework::HttpManager::Current() &&
                   framework::HttpManager::Current()->Count() == 0;
        });
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Sealed(const client::PatchIndex& index) {
        client::ClientConfig::DESKey key = client::ClientConfig::CurrentDESKey();
        return engine::Base64::Encode(*engine::Crypto::DesCbcEncrypt(index.ToLocalJson(), key.key, key.iv));
    }

    std::unique_ptr<engine::Engine> eng;
    testsupport::BasicLoopbackServer<> server;
    std::string base;
    testsupport::TempDir dir;
    std::mutex mutex;
    std::string answer = R"({"P":{"Type":0}})";
    std::map<std::string, std::string> files;
    std::vector<std::string> checks;
    Listener listener;
};

TEST(UpdateNames, OnlyPlainFlatNamesAndSafeAddressesPass) {
    struct Name {
        const char* flat;
        const char* path;  // nullptr: refused
    } names[] = {
        {"UI_!_BaseUI.json", "UI/BaseUI.json"},
        {"Config.json", "Config.json"},
        {"", nullptr},
        {"..", nullptr},
        {"/etc/passwd", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {"C:x", nullptr},
        {"a_!_.._!_b", nullptr},
        {"_!_abs", nullptr},
        {"a_!__!_b", nullptr},
        {".patchIndex", nullptr},
        {".staging", nullptr},
        {"x.part", nullptr},
    };
    for (const Name& n : names) {
        auto path = UpdateManager::ToPath(n.flat);
        EXPECT_EQ(path.has_value(), n.path != nullptr) << n.flat;
        if (path && n.path) {
            EXPECT_EQ(*path, n.path);
        }
    }
    EXPECT_FALSE(UpdateManager::ToPath(std::string("a\0b", 3)));
    EXPECT_EQ(UpdateManager::FlatName("UI/BaseUI"), "UI_!_BaseUI");

    struct Url {
        const char* url;
        bool ok;
    } urls[] = {{"https://cdn.example.com/p/{0}", true},
                {"http://127.0.0.1:8080/p", true},
                {"http://localhost/p", true},
                {"http://[::1]:9/p", true},
                {"http://cdn.example.com/p", false},
                {"ftp://x/p", false},
                {"http://127.0.0.1@evil.com/p", false},
                {"https:///p", false}};
    for (const Url& u : urls) EXPECT_EQ(UpdateManager::IsAllowedUrl(u.url), u.ok) << u.url;
}

TEST(PatchIndexText, SizesOutsideAFloatReadZeroSoTheWrittenIndexReadsBack) {
    for (const char* size : {"1e59", "-5"}) {
        std::string json = std::string(R"({"Version":7,"Patches":{"a.json":{"Version":1,"Size":)") + size +
                           R"(,"MD5":"ab"}}})";
        auto index = client::PatchIndex::FromLocalJson(json, 7);
        ASSERT_TRUE(index) << size;
        EXPECT_EQ(index->Patches["a.json"].Size, 0.0f) << size;
        auto again = client::PatchIndex::FromLocalJson(index->ToLocalJson(), 7);
        ASSERT_TRUE(again) << index->ToLocalJson();
        EXPECT_EQ(again->ToLocalJson(), index->ToLocalJson());
    }
}

TEST_F(UpdateManagerTest, DisabledItSendsNothingAndHasNoIndex) {
    UpdateManager& m = Start(false);
    Check(m);
    testsupport::StepFor(*eng, std::chrono::milliseconds(100));
    EXPECT_TRUE(checks.empty());
    EXPECT_EQ(m.PatchVersionCode(), -1);
}

TEST_F(UpdateManagerTest, APatchSetIsFetchedVerifiedAndPassesTheFollowUpCheck) {
    Write(dir.Path() / "gone.txt", "old");
    const std::string table = R"({"Hello": "patched"})";
    const std::map<std::string, std::pair<int, std::string>> set = {
        {"en_!_ClientScriptText.json", {3, table}}, {"gone.txt", {3, ""}}, {"a_!_.._!_b", {3, "x"}}};
    SetAnswer(Answer(2, 3, set));
    engine::LogCapture log;
    UpdateManager& m = Start();
    EXPECT_EQ(m.PatchVersionCode(), 0);
    Check(m);
    // After the set is in, the manager checks again; that answer lists the same set as current.
    ASSERT_TRUE(testsupport::StepUntil(*eng, [&] {
        if (checks.size() == 1 && !m.CheckInFlight()) SetAnswer(Answer(0, 3, set));
        return listener.events.size() >= 4;
    }));
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"patch:news:" + std::to_string(table.size()),
                                                         "finish", "verified", "pass"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused patch name \"a_!_.._!_b\""));
    EXPECT_FALSE(fs::exists(dir.Path() / "a_!_.._!_b"));
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "b"));

    EXPECT_EQ(Read(dir.Path() / "en_!_ClientScriptText.json"), table);
    EXPECT_FALSE(fs::exists(dir.Path() / "gone.txt"));
    EXPECT_FALSE(fs::exists(dir.Path() / UpdateManager::STAGING_DIR));
    EXPECT_EQ(m.PatchVersionCode(), 3);
    // The request carries the versions and the custom members.
    ASSERT_EQ(checks.size(), 2u);
    auto first = framework::JObject::Parse(checks[0]);
    EXPECT_EQ((*first)["version"]->OptInt(0), APP_VERSION);
    EXPECT_EQ((*first)["patchVersion"]->OptInt(-1), 0);
    EXPECT_EQ((*first)["appId"]->OptString(), "app-1");
    EXPECT_EQ((*framework::JObject::Parse(checks[1]))["patchVersion"]->OptInt(-1), 3);

    // The resources read the flat file for its path; a new run reads the stored index.
    engine::ResourceLoader::SetPatchDir(dir.Path().string());
    EXPECT_TRUE(engine::ResourceLoader::FindPatchedFile("en/ClientScriptText", engine::ResourceKind::Text));
    m.Init(APP_VERSION, true, dir.Path());
    EXPECT_EQ(m.PatchVersionCode(), 3);
    // An app of another version drops the downloaded set.
    m.Init(APP_VERSION + 1, true, dir.Path());
    EXPECT_EQ(m.PatchVersionCode(), 0);
    EXPECT_FALSE(fs::exists(dir.Path() / "en_!_ClientScriptText.json"));
}

TEST_F(UpdateManagerTest, AFailedOrMismatchedDownloadChangesNothing) {
    client::PatchIndex installed;
    installed.Version = APP_VERSION;
    installed.Patches["Config.json"] = {1, 4.0f, engine::Crypto::Md5Hex("kept")};
    Write(dir.Path() / "Config.json", "kept");
    Write(dir.Path() / UpdateManager::INDEX_FILE, Sealed(installed));
    SetAnswer(Answer(2, 4, {{"Config.json", {4, "new"}}, {"Other.json", {4, "other"}}}));
    {
        std::lock_guard lock(mutex);
        files["Other.json"] = "tampered";
    }
    UpdateManager& m = Start();
    Check(m);
    ASSERT_TRUE(testsupport::StepUntil(*eng, [&] { return listener.events.size() >= 2; }));
    ASSERT_TRUE(Settle(m));
    EXPECT_EQ(listener.events[1], "fail:MD5 of Other.json does not match");
    // The first file was already fetched, but nothing of the set reached the patch folder.
    EXPECT_EQ(Read(dir.Path() / "Config.json"), "kept");
    EXPECT_FALSE(fs::exists(dir.Path() / "Other.json"));
    EXPECT_FALSE(fs::exists(dir.Path() / UpdateManager::STAGING_DIR));
    EXPECT_EQ(m.PatchVersionCode(), 0);
}

TEST_F(UpdateManagerTest, BadAnswersReachTheListenerAsErrors) {
    struct Case {
        const char* answer;
        const char* event;
    } cases[] = {
        {"not json", "error:Response format error!"},
        {"[1]", "error:Response format error!"},
        {R"({"E":"closed for maintenance"})", "error:closed for maintenance"},
        {R"({"P":{"Type":2,"URL":"http://cdn.example.com/{0}","Patches":{"a.json":{"Version":1,"MD5":"00"}}}})",
         "fail:patch address refused: http://cdn.example.com/a.json"}};
    UpdateManager& m = Start();
    for (const Case& c : cases) {
        listener.events.clear();
        SetAnswer(c.answer);
        Check(m);
        ASSERT_TRUE(
            testsupport::StepUntil(*eng, [&] { return !m.CheckInFlight() && !listener.events.empty(); }));
        EXPECT_EQ(listener.events.back(), c.event) << c.answer;
    }
    server.Stop();
    listener.events.clear();
    Check(m);
    ASSERT_TRUE(testsupport::StepUntil(*eng, [&] { return !m.CheckInFlight(); }));
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_TRUE(listener.events[0].starts_with("error:")) << listener.events[0];
}

TEST_F(UpdateManagerTest, AnInterruptedUpdateIsFinishedOrDroppedAtTheNextStart) {
    const fs::path staging = dir.Path() / UpdateManager::STAGING_DIR;
    client::PatchIndex index;
    index.Version = APP_VERSION;
    index.PatchVersion = 5;
    index.Patches["Config.json"] = {5, 3.0f, engine::Crypto::Md5Hex("new")};
    index.Patches["old.json"] = {5, 0.0f, ""};

    // Killed after the commit record: the next start moves the set in.
    Write(dir.Path() / "old.json", "old");
    Write(staging / "Config.json", "new");
    Write(staging / UpdateManager::COMMIT_FILE, Sealed(index));
    UpdateManager& m = Start();
    EXPECT_EQ(m.PatchVersionCode(), 5);
    EXPECT_EQ(Read(dir.Path() / "Config.json"), "new");
    EXPECT_FALSE(fs::exists(dir.Path() / "old.json"));
    EXPECT_FALSE(fs::exists(staging));

    // Killed before it: the staged files go and the installed set stays.
    Write(staging / "Config.json", "newer");
    m.Init(APP_VERSION, true, dir.Path());
    EXPECT_EQ(m.PatchVersionCode(), 5);
    EXPECT_EQ(Read(dir.Path() / "Config.json"), "new");
    EXPECT_FALSE(fs::exists(staging));

    // An index that does not decrypt drops the downloaded files with one error line.
    Write(dir.Path() / UpdateManager::INDEX_FILE, "garbage");
    engine::LogCapture log;
    m.Init(APP_VERSION, true, dir.Path());
    EXPECT_EQ(m.PatchVersionCode(), 0);
    EXPECT_FALSE(fs::exists(dir.Path() / "Config.json"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
