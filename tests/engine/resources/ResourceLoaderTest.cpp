#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SpriteAsset.h"
#include "tests/support/TempDir.h"

using engine::FontAsset;
using engine::LogCapture;
using engine::LogLevel;
using engine::ResourceKind;
using engine::ResourceLoader;
using engine::ResourcePtr;
using engine::TextAsset;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    testsupport::WriteFile(file, text);
}

std::string TextOf(const ResourcePtr& r) {
    auto t = std::dynamic_pointer_cast<TextAsset>(r);
    return t ? t->text : "<none>";
}

class ResourceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceLoader::Reset();
        root = tmp.Path() / "assets";
        patch = tmp.Path() / "Update";
        fs::create_directories(root);
        fs::create_directories(patch);
        ResourceLoader::SetPackagedRoot(root.string());
        ResourceLoader::SetPatchDir(patch.string());
    }
    // Runs before the members are destroyed, so the loader has let go of the folders by the time
    // tmp goes away.
    void TearDown() override { ResourceLoader::Reset(); }

    testsupport::TempDir tmp;
    fs::path root;
    fs::path patch;
};

TEST(ResourcePath, SafetyRules) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"UI/AlphaBG", true},  {"Config", true},       {"a/..b/c", true},      {"...", true},
        {"", false},           {"/etc/passwd", false}, {"..", false},          {"../outside", false},
        {"UI/../../x", false}, {"UI/..", false},       {"UI\\AlphaBG", false}, {"//host/x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceLoader::IsSafePath(c.path), c.safe) << c.path;
    }
    EXPECT_FALSE(ResourceLoader::IsSafePath(std::string("a\0b", 3)));
}

TEST_F(ResourceLoaderTest, UnsafePathIsRefusedEvenWhenTheFileExists) {
    // Lies next to the root, exactly where "../secret" leads, so a null result below comes from
    // the path check and not from a missing file.
    Write(tmp.Path() / "secret.json", "top");
    // Makes root/sub exist, so that "sub/../../secret.json" would resolve on disk if it were let
    // through.
    Write(root / "sub" / "x.json", "x");
    LogCapture log;
    EXPECT_EQ(ResourceLoader::Load("../secret"), nullptr);
    EXPECT_EQ(ResourceLoader::Load((tmp.Path() / "secret").string()), nullptr);
    EXPECT_EQ(ResourceLoader::LoadFile("sub/../../secret.json", ResourceKind::Text), nullptr);
    // Two levels up here, because streaming assets live one folder deeper, in
    // root/StreamingAssets.
    EXPECT_FALSE(ResourceLoader::LoadStreamingAsset("../../secret.json").has_value());
    // One warning for each of the four refusals, and none from elsewhere.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"../secret\""));
}

TEST_F(ResourceLoaderTest, PatchedFileWinsOverPackagedOne) {
    Write(root / "UI" / "AlphaBG.json", "packaged");
    Write(root / "Config.json", "packaged config");
    Write(patch / "UI" / "AlphaBG.json", "patched");
    EXPECT_EQ(TextOf(ResourceLoader::Load("UI/AlphaBG", ResourceKind::Template)), "patched");
    // The fallback is decided file by file: having a patch folder does not hide packaged files
    // that have no patched copy.
    EXPECT_EQ(TextOf(ResourceLoader::Load("Config", ResourceKind::Data)), "packaged config");
    EXPECT_EQ(ResourceLoader::FindPatchedFile("UI/AlphaBG"), (patch / "UI" / "AlphaBG.json").string());
    EXPECT_FALSE(ResourceLoader::FindPatchedFile("Config").has_value());

    // A patched copy in another format of the same kind still wins.
    Write(root / "ShopImg" / "i_coins_3.svg", "<svg/>");
    Write(patch / "ShopImg" / "i_coins_3.png", "png");
    // The folder is decided before the extension: the patched .png beats the packaged .svg
    // although the two names differ.
    EXPECT_EQ(ResourceLoader::FindFile("ShopImg/i_coins_3", ResourceKind::Sprite),
              (patch / "ShopImg" / "i_coins_3.png").string());

    // An empty folder name switches the patched lookup off, so the packaged copy answers although
    // the patched file is still on disk.
    ResourceLoader::SetPatchDir("");
    EXPECT_EQ(TextOf(ResourceLoader::Load("UI/AlphaBG")), "packaged");
}

TEST_F(ResourceLoaderTest, KindDecidesWhichFileAnswers) {
    Write(root / "SidePlane.atlas.json", R"({"sprites":[]})");
    Write(root / "Both.json", "plain");
    Write(root / "Both.atlas.json", "atlas");
    // The family is the first line with surrounding blanks and the carriage return removed; the
    // second line must not leak into it.
    Write(root / "Fonts" / "Main.font", "  Noto Sans CJK SC \r\nignored");
    Write(root / "Sound" / "click.wav", "RIFF");

    // decoded is checked only for rows that are found; in the others it is a filler.
    struct Case {
        const char* path;
        ResourceKind asked;
        bool found;
        ResourceKind decoded;
    };
    // Any prefers the plain .json when both forms exist ("Both" gives Text) and falls back to
    // .atlas.json when it is alone ("SidePlane" gives Atlas). Asking for Text does not accept an
    // .atlas.json.
    const Case cases[] = {
        {"SidePlane", ResourceKind::Atlas, true, ResourceKind::Atlas},
        {"SidePlane", ResourceKind::Any, true, ResourceKind::Atlas},
        {"SidePlane", ResourceKind::Text, false, ResourceKind::Text},
        {"Both", ResourceKind::Any, true, ResourceKind::Text},
        {"Both", ResourceKind::Atlas, true, ResourceKind::Atlas},
        {"Fonts/Main", ResourceKind::Font, true, ResourceKind::Font},
        {"Fonts/Main", ResourceKind::Sprite, false, ResourceKind::Sprite},
        {"Sound/click", ResourceKind::AudioClip, true, ResourceKind::AudioClip},
        {"Sound/click", ResourceKind::Any, true, ResourceKind::AudioClip},
        {"Missing", ResourceKind::Any, false, ResourceKind::Any},
    };
    for (const Case& c : cases) {
        ResourcePtr r = ResourceLoader::Load(c.path, c.asked);
        // Must be an ASSERT on equality, not on r itself, since some rows expect null.
        ASSERT_EQ(r != nullptr, c.found) << c.path << " as " << engine::KindName(c.asked);
        if (r) {
            EXPECT_EQ(r->kind, c.decoded) << c.path;
            // The resource remembers the path as it was asked for, without root or extension.
            EXPECT_EQ(r->path, c.path);
        }
    }
    EXPECT_EQ(TextOf(ResourceLoader::Load("Both", ResourceKind::Atlas)), "atlas");
    auto font = ResourceLoader::Load<FontAsset>("Fonts/Main");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family, "Noto Sans CJK SC");
    // A typed load of a class the kind does not decode to gives nothing.
    EXPECT_EQ(ResourceLoader::Load<TextAsset>("Fonts/Main"), nullptr);
}

TEST_F(ResourceLoaderTest, BadFilesGiveNothingWithAnErrorLine) {
    // Nothing is left after trimming, and a font without a family name counts as an error.
    Write(root / "Fonts" / "Empty.font", " \n");
    // A UTF-8 byte order mark in front of the JSON; it has to be stripped, or the text would not
    // start with the brace.
    Write(root / "Bom.json", "\xEF\xBB\xBF{\"a\":1}");
    LogCapture log;
    EXPECT_EQ(ResourceLoader::Load("Fonts/Empty", ResourceKind::Font), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Empty.font"));
    EXPECT_EQ(TextOf(ResourceLoader::Load("Bom")), "{\"a\":1}");
}

TEST_F(ResourceLoaderTest, HeldResourceIsSharedAndReadAgainOnceReleased) {
    Write(root / "Config.json", "v1");
    size_t before = ResourceLoader::DecodeCount();
    ResourcePtr a = ResourceLoader::Load("Config", ResourceKind::Text);
    // Asked for without a kind this time, yet it is the same object as a, so the file is decoded
    // once.
    ResourcePtr b = ResourceLoader::Load("Config");
    EXPECT_EQ(a, b);
    EXPECT_EQ(ResourceLoader::DecodeCount(), before + 1);
    // Both holders must let go. The loader does not keep the resource alive itself, which is why
    // the next Load sees "v2" and decodes a second time.
    a.reset();
    b.reset();
    Write(root / "Config.json", "v2");
    EXPECT_EQ(TextOf(ResourceLoader::Load("Config")), "v2");
    EXPECT_EQ(ResourceLoader::DecodeCount(), before + 2);
}

TEST_F(ResourceLoaderTest, AsyncRequestsShareOneLoadAndAnswerInRequestOrder) {
    Write(root / "UI" / "A.json", "a");
    Write(root / "UI" / "B.json", "b");
    std::vector<std::string> answers;
    std::vector<ResourcePtr> got;
    // Builds a callback that notes its tag and result. tag is captured by copy because the
    // parameter is gone once record returns; answers and got are captured by reference and must
    // outlive the Pump call.
    auto record = [&](std::string tag) {
        return [&, tag](ResourcePtr r) {
            answers.push_back(tag + "=" + TextOf(r));
            got.push_back(r);
        };
    };
    size_t before = ResourceLoader::DecodeCount();
    ResourceLoader::LoadAsync("UI/A", ResourceKind::Template, record("A1"));
    ResourceLoader::LoadAsync("UI/B", ResourceKind::Template, record("B1"));
    ResourceLoader::LoadAsync("UI/A", ResourceKind::Template, record("A2"));
    ResourceLoader::LoadAsync("UI/None", ResourceKind::Template, record("N"));
    EXPECT_TRUE(answers.empty());
    // Pending counts requests, not files: UI/A was asked for twice and is counted twice.
    EXPECT_EQ(ResourceLoader::PendingCount(), 4u);

    ResourceLoader::Pump();
    // The missing file is answered too, with null, in its own turn.
    EXPECT_EQ(answers, (std::vector<std::string>{"A1=a", "B1=b", "A2=a", "N=<none>"}));
    EXPECT_EQ(got[0], got[2]);
    // A and B are decoded once each; the request for the missing file adds nothing.
    EXPECT_EQ(ResourceLoader::DecodeCount(), before + 2);
    EXPECT_EQ(ResourceLoader::PendingCount(), 0u);
}

TEST_F(ResourceLoaderTest, RequestMadeByACallbackWaitsForTheNextPump) {
    Write(root / "A.json", "a");
    // Success adds 1 and a null resource adds 100, so a final value of 1 means exactly one
    // callback that got its resource.
    int inner = 0;
    ResourceLoader::LoadAsync("A", ResourceKind::Any, [&](ResourcePtr) {
        ResourceLoader::LoadAsync("A", ResourceKind::Any, [&](ResourcePtr r) { inner += r ? 1 : 100; });
    });
    ResourceLoader::Pump();
    // Pump answers just the requests that were queued when it started. Otherwise a callback that
    // keeps asking again could hold a single Pump forever.
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(ResourceLoader::PendingCount(), 1u);
    ResourceLoader::Pump();
    EXPECT_EQ(inner, 1);
}

TEST_F(ResourceLoaderTest, EngineFramesPumpTheQueueAndANewEngineGetsItsOwnHook) {
    Write(root / "A.json", "a");
    Write(root / "StreamingAssets" / "language.txt", "zh");
    std::vector<std::string> seen;
    for (int round = 0; round < 2; ++round) {
        engine::Engine e;
        e.RunFrames(1);
        ResourceLoader::LoadAsync("A", ResourceKind::Any, [&](ResourcePtr r) { seen.push_back(TextOf(r)); });
        ResourceLoader::LoadStreamingAssetAsync("language.txt",
                                                [&](auto t) { seen.push_back(t.value_or("-")); });
        EXPECT_EQ(seen.size(), size_t(round * 2));
        e.RunFrames(1);
        EXPECT_EQ(seen.size(), size_t(round * 2 + 2));
        e.RunFrames(2);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "zh", "a", "zh"}));
}

TEST_F(ResourceLoaderTest, StreamingAssetsPreferThePatchedCopy) {
    Write(root / "StreamingAssets" / "language.txt", "en");
    EXPECT_EQ(ResourceLoader::LoadStreamingAsset("language.txt"), std::optional<std::string>("en"));
    // Written after the first read and picked up by the next one, so the earlier answer is not
    // reused.
    Write(patch / "StreamingAssets" / "language.txt", "fr");
    EXPECT_EQ(ResourceLoader::LoadStreamingAsset("language.txt"), std::optional<std::string>("fr"));
    EXPECT_FALSE(ResourceLoader::LoadStreamingAsset("missing.txt").has_value());

    std::vector<std::string> seen;
    // An asynchronous streaming request receives an optional string; a missing file arrives as an
    // empty optional, noted here as "-".
    ResourceLoader::LoadStreamingAssetAsync("language.txt", [&](auto t) { seen.push_back(t.value_or("-")); });
    ResourceLoader::LoadStreamingAssetAsync("missing.txt", [&](auto t) { seen.push_back(t.value_or("-")); });
    EXPECT_TRUE(seen.empty());
    ResourceLoader::Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"fr", "-"}));
}

TEST_F(ResourceLoaderTest, SpriteFileBecomesAWholePictureSprite) {
    Write(
        root / "ShopImg" / "i_coins_3.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="20"><rect width="48" height="20" fill="#f80"/></svg>)");
    auto asset = ResourceLoader::Load<engine::SpriteAsset>("ShopImg/i_coins_3");
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->sprite, nullptr);
    EXPECT_EQ(asset->sprite->name, "i_coins_3");
    EXPECT_EQ(asset->sprite->NativeSize().x, 48.0f);
    EXPECT_EQ(asset->sprite->NativeSize().y, 20.0f);
    auto byFile = ResourceLoader::LoadFile("ShopImg/i_coins_3.svg", ResourceKind::Sprite);
    EXPECT_EQ(byFile, asset);

    Write(root / "ShopImg" / "broken.png", "not a png");
    engine::LogCapture log;
    EXPECT_EQ(ResourceLoader::Load("ShopImg/broken", ResourceKind::Sprite), nullptr);
}

TEST_F(ResourceLoaderTest, RegisteredDecoderServesItsKind) {
    Write(root / "Img" / "x.svg", "<svg width=\"4\"/>");
    // Replaces the decoding of one kind. Returning a TextAsset for a sprite lets TextOf show which
    // file the decoder was given, and both Load and LoadFile have to go through it.
    ResourceLoader::SetDecoder(ResourceKind::Sprite, [](const std::string&, const std::string& file) {
        auto t = std::make_shared<TextAsset>();
        t->text = "decoded " + fs::path(file).filename().string();
        return t;
    });
    EXPECT_EQ(TextOf(ResourceLoader::Load("Img/x", ResourceKind::Sprite)), "decoded x.svg");
    EXPECT_EQ(TextOf(ResourceLoader::LoadFile("Img/x.svg", ResourceKind::Sprite)), "decoded x.svg");
}

}  // namespace
