#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/ui/Image.h"
#include "framework/json/JToken.h"
#include "framework/resources/AvatarManager.h"
#include "framework/resources/HttpManager.h"
#include "framework/resources/UResources.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

using framework::AvatarManager;
using framework::UResources;
using testsupport::LoopbackServer;
namespace fs = std::filesystem;

namespace {

std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"#08f\"/></svg>";
}

class AssetCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        engine::ResourceLoader::Reset();
        engine::ResourceLoader::SetPackagedRoot(HM_SOURCE_DIR "/assets");
        AvatarManager::Reset();
        eng = std::make_unique<engine::Engine>();
        server.server().Get("/pic", [&](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(Svg(40, 30), "image/svg+xml");
        });
        server.server().Get("/other", [&](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(Svg(8, 8), "image/svg+xml");
        });
        server.server().Get("/text", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "text/plain");
        });
        server.server().Get("/500",
                            [&](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        base = server.Start();
        cache = (tmp.Path() / "ADImages").string() + "/";
    }
    void TearDown() override {
        AvatarManager::Reset();
        eng.reset();
        server.Stop();
        engine::ResourceLoader::Reset();
    }
    bool PumpUntil(const std::function<bool()>& pred) { return testsupport::StepUntil(*eng, pred); }

    std::unique_ptr<engine::Engine> eng;
    LoopbackServer server;
    testsupport::TempDir tmp;
    std::atomic<int> hits{0};
    std::string base, cache;
};

TEST_F(AssetCacheTest, CacheFileIsThePathFollowedByAStableHash) {
    EXPECT_EQ(UResources::AssetHash(""), 2166136261u);  // FNV-1a offset basis
    EXPECT_EQ(UResources::AssetHash("a"), 0xe40c292cu);
    EXPECT_EQ(UResources::AssetFile("/d/ADImages/7", "a"), "/d/ADImages/7" + std::to_string(0xe40c292cu));
}

TEST_F(AssetCacheTest, SavedDownloadIsReadBackWithoutTheNetworkUntilRemoved) {
    const std::string url = base + "/pic";
    auto first = UResources::LoadAsset(cache, url);
    ASSERT_EQ(first->error(), "");
    EXPECT_EQ(hits.load(), 1);
    EXPECT_FALSE(UResources::AssetTime(cache, url).has_value());
    EXPECT_TRUE(UResources::SaveAsset(cache, url, *first));
    const auto saved = UResources::AssetTime(cache, url);
    ASSERT_TRUE(saved.has_value());
    EXPECT_LE(std::abs(*saved - std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count()),
              5);

    auto again = UResources::LoadAsset(cache, url);
    EXPECT_EQ(again->text(), first->text());
    EXPECT_EQ(hits.load(), 1);
    std::string async;
    UResources::LoadAssetAsync(cache, url, [&](const engine::WebRequest& www) { async = www.text(); });
    ASSERT_TRUE(PumpUntil([&] { return !async.empty(); }));
    EXPECT_EQ(async, first->text());
    EXPECT_EQ(hits.load(), 1);

    // An existing cache file is never overwritten, and a failed download is never stored.
    auto other = UResources::LoadAsset(cache, base + "/other");
    EXPECT_FALSE(UResources::SaveAsset(cache, url, *other));
    EXPECT_EQ(UResources::LoadAsset(cache, url)->text(), first->text());
    auto failed = UResources::LoadAsset(cache, base + "/500");
    EXPECT_FALSE(failed->error().empty());
    EXPECT_FALSE(UResources::SaveAsset(cache, base + "/500", *failed));
    EXPECT_FALSE(fs::exists(UResources::AssetFile(cache, base + "/500")));

    UResources::RemoveAsset(cache, url);
    EXPECT_FALSE(fs::exists(UResources::AssetFile(cache, url)));
    UResources::LoadAsset(cache, url);
    EXPECT_EQ(hits.load(), 3);
}

TEST_F(AssetCacheTest, AvatarsByNumberByUrlAndFallbacks) {
    std::vector<engine::SpritePtr> got;
    auto record = [&](engine::SpritePtr s) { got.push_back(std::move(s)); };
    ASSERT_NE(AvatarManager::Placeholder(), nullptr);

    AvatarManager::GetAvatar(framework::JInt(3), record, false);
    ASSERT_EQ(got.size(), 1u);  // at once
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->name, "3");

    {
        engine::LogCapture log;
        AvatarManager::GetAvatar(framework::JBool(true), record, false);
        for (int i = 0; i < 5; ++i) eng->Step(1.0f / 60.0f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "参数只能是整数或url:"));
        EXPECT_EQ(got.size(), 1u);
    }

    const std::string url = base + "/pic";
    AvatarManager::GetAvatar(framework::JString(url), record, false);
    EXPECT_EQ(got.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
    ASSERT_NE(got[1], nullptr);
    EXPECT_EQ(got[1]->NativeSize().x, 40.0f);
    EXPECT_EQ(got[1]->NativeSize().y, 30.0f);
    EXPECT_EQ(AvatarManager::cleanableAvatars.count(url), 1u);
    EXPECT_EQ(AvatarManager::keepAvatars.count(url), 0u);
    AvatarManager::GetAvatar(framework::JString(url), record, false);
    ASSERT_EQ(got.size(), 3u);  // held: at once, no second download
    EXPECT_EQ(got[2], got[1]);
    EXPECT_EQ(hits.load(), 1);

    AvatarManager::GetAvatar(framework::JString(base + "/other"), record, true);
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 4; }));
    AvatarManager::cleanAvatars();
    EXPECT_EQ(AvatarManager::TryGetAvatar(url), nullptr);
    EXPECT_EQ(AvatarManager::TryGetAvatar(base + "/other"), got[3]);

    for (const char* bad : {"/500", "/text"}) {
        AvatarManager::GetAvatar(framework::JString(base + bad), record, false);
        const size_t before = got.size();
        ASSERT_TRUE(PumpUntil([&] { return got.size() == before + 1; })) << bad;
        EXPECT_EQ(got.back(), AvatarManager::Placeholder()) << bad;
        EXPECT_EQ(AvatarManager::TryGetAvatar(base + bad), nullptr);
    }
}

TEST_F(AssetCacheTest, AvatarForImageShowsThePlaceholderThenTheAvatarWhileTheImageLives) {
    engine::Node* a = engine::Node::Create("A");
    engine::Node* b = engine::Node::Create("B");
    auto* kept = a->AddComponent<engine::Image>();
    auto* gone = b->AddComponent<engine::Image>();
    bool called = false;
    AvatarManager::SetAvatarForImage(
        kept, framework::JString(base + "/pic"), [&](auto) { called = true; }, false);
    AvatarManager::SetAvatarForImage(
        gone, framework::JString(base + "/other"), [&](auto) { called = true; }, false);
    EXPECT_EQ(kept->sprite, AvatarManager::Placeholder());
    engine::Destroy(b);
    ASSERT_TRUE(PumpUntil([&] { return kept->sprite != AvatarManager::Placeholder(); }));
    ASSERT_NE(kept->sprite, nullptr);
    EXPECT_EQ(kept->sprite->NativeSize().x, 40.0f);
    ASSERT_TRUE(PumpUntil([&] { return AvatarManager::TryGetAvatar(base + "/other") != nullptr; }));
    EXPECT_FALSE(called);
}

}  // namespace
