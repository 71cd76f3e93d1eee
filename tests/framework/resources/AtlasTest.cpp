#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SpriteAtlasManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/localization/Localization.h"
#include "framework/resources/Atlas.h"
#include "framework/resources/AtlasLoader.h"
#include "framework/resources/ImageSpriteReassign.h"
#include "framework/resources/UResources.h"
#include "tests/support/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::ResourceLoader;
using framework::Atlas;
using framework::LanguageEnum;
using framework::Localization;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    testsupport::WriteFile(file, text);
}

// The requested width and height become the native size of the loaded sprite, so a test can tell
// by size which picture it got.
std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"#08f\"/></svg>";
}

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before SetPackagedRoot, because resetting the loader afterwards could
        // drop the root again.
        engine::Engine::ResetStatics();
        ResourceLoader::Reset();
        Localization::Reset();
        engine::SpriteAtlasManager::Reset();
        root = tmp.Path() / "assets";
        ResourceLoader::SetPackagedRoot(root.string());
        Write(root / "Pics" / "a.svg", Svg(40, 20));
        Write(root / "Pics" / "b.svg", Svg(10, 30));
        Write(root / "Pics" / "zh_a.svg", Svg(64, 64));
        // The four entries cover a full entry, a picture that does not exist, a second use of the
        // name "a", and an entry with neither pivot nor border.
        Write(root / "Atlas" / "Test.atlas.json", R"({"sprites":[
            {"name":"a","file":"Pics/a.svg","pivot":[0.25,0],"border":[1,2,3,4]},
            {"name":"gone","file":"Pics/none.svg","pivot":[0.5,0.5],"border":[0,0,0,0]},
            {"name":"a","file":"Pics/b.svg","pivot":[0.5,0.5],"border":[0,0,0,0]},
            {"name":"b","file":"Pics/b.svg"}]})");
    }
    void TearDown() override {
        engine::SpriteAtlasManager::Reset();
        ResourceLoader::Reset();
        Localization::Reset();
    }

    testsupport::TempDir tmp;
    fs::path root;
};

TEST_F(AtlasTest, EntriesNullSpritesAndFirstNameWins) {
    LogCapture log;
    auto atlas = framework::UResources::Load<Atlas>("Atlas/Test");
    ASSERT_NE(atlas, nullptr);
    // The missing picture keeps its place as a null, so positions in Sprites still match the
    // entries of the file.
    EXPECT_EQ(atlas->SpriteCount(), 4);
    EXPECT_EQ(atlas->Sprites[1], nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "null sprite for gone"));
    // Of four entries, "gone" has no sprite and the second "a" is a duplicate, which leaves "a"
    // and "b".
    EXPECT_EQ(atlas->Dics.size(), 2u);
    auto a = atlas->GetSprite("a");
    ASSERT_NE(a, nullptr);
    // 40 is the width of a.svg; had the later "a" replaced the first, this would be 10.
    EXPECT_EQ(a->NativeSize().x, 40.0f);
    EXPECT_EQ(a->name, "a");
    // The file's pivot counts from the bottom-left; sprites count from the top-left.
    EXPECT_FLOAT_EQ(a->pivot.x, 0.25f);
    // The file gives y as 0, the bottom edge, which turns into 1 - 0 = 1 when counted from the
    // top.
    EXPECT_FLOAT_EQ(a->pivot.y, 1.0f);
    EXPECT_EQ(a->border, (engine::SpriteBorder{1, 2, 3, 4}));
    EXPECT_EQ(atlas->GetSprite("b")->NativeSize().y, 30.0f);
    EXPECT_EQ(atlas->GetSprite("gone"), nullptr);
    EXPECT_EQ(atlas->GetSprite("c"), nullptr);
}

TEST_F(AtlasTest, MalformedAtlasGivesNothing) {
    Write(root / "Atlas" / "Bad.atlas.json", R"({"sprites": 5})");
    Write(root / "Atlas" / "Cut.atlas.json", R"({"sprites": [)");
    LogCapture log;
    EXPECT_EQ(framework::UResources::Load<Atlas>("Atlas/Bad"), nullptr);
    EXPECT_EQ(framework::UResources::Load<Atlas>("Atlas/Cut"), nullptr);
    EXPECT_EQ(framework::UResources::Load<Atlas>("Atlas/None"), nullptr);
    // Bad and Cut log one error apiece. An atlas with no file at all gives null without an error
    // line.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(AtlasTest, LateBindingAnswersFromTheLocalizedLoader) {
    bool answered = false;
    EXPECT_FALSE(engine::SpriteAtlasManager::RequestAtlas("Atlas/Test",
                                                          [&](engine::ResourcePtr) { answered = true; }));
    EXPECT_FALSE(answered);

    framework::AtlasLoader::Install();
    Localization::Init(LanguageEnum::fr);
    Write(root / "en" / "Atlas" / "Loc.atlas.json", R"({"sprites":[{"name":"x","file":"Pics/zh_a.svg"}]})");
    LogCapture log;
    engine::ResourcePtr bound;
    EXPECT_TRUE(
        engine::SpriteAtlasManager::RequestAtlas("Atlas/Loc", [&](engine::ResourcePtr r) { bound = r; }));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "请求图集Atlas/Loc"));
    auto atlas = std::dynamic_pointer_cast<Atlas>(bound);
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetSprite("x"), nullptr);

    bound = atlas;
    EXPECT_TRUE(
        engine::SpriteAtlasManager::RequestAtlas("Atlas/Nowhere", [&](engine::ResourcePtr r) { bound = r; }));
    EXPECT_EQ(bound, nullptr);
    framework::AtlasLoader::Uninstall();
    EXPECT_FALSE(engine::SpriteAtlasManager::RequestAtlas("Atlas/Loc", [](engine::ResourcePtr) {}));
}

TEST_F(AtlasTest, ImageSpriteReassignPicksTheLanguageCopy) {
    engine::Engine e;
    Write(root / "zh" / "Atlas" / "Test.atlas.json", R"({"sprites":[{"name":"a","file":"Pics/zh_a.svg"}]})");
    engine::Node* n = engine::Node::Create("Img");
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({5, 5});
    auto* img = n->AddComponent<engine::Image>();
    framework::ImageSpriteReassign* r = nullptr;
    {
        // The component's fields are filled in after AddComponent, so the batch has to stay open
        // until they are set. The sprite is expected as soon as the block closes.
        engine::Engine::AwakeBatch batch(e);
        r = n->AddComponent<framework::ImageSpriteReassign>();
        r->atlasPath = "Atlas/Test";
        r->spriteName = "a";
        r->autoResize = true;
    }
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_EQ(img->sprite->NativeSize().x, 40.0f);
    // autoResize replaces the 5 by 5 size set above with the sprite's native 40 by 20.
    EXPECT_EQ(rt->sizeDelta().x, 40.0f);

    Localization::Init(LanguageEnum::zh);
    // ReAssign looks the atlas up again under the new language, and the zh copy maps "a" to the 64
    // by 64 picture.
    r->ReAssign();
    EXPECT_EQ(img->sprite->NativeSize().x, 64.0f);
    EXPECT_EQ(rt->sizeDelta().y, 64.0f);

    // Without an atlas path the sprite name is a sprite path.
    r->atlasPath.clear();
    r->spriteName = "Pics/b";
    r->ReAssign();
    EXPECT_EQ(img->sprite->NativeSize().y, 30.0f);

    // A failed lookup clears the sprite; the picture from the previous call must not stay on
    // screen.
    r->atlasPath = "Atlas/Missing";
    r->ReAssign();
    EXPECT_EQ(img->sprite, nullptr);
}

}  // namespace
