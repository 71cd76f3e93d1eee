#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/ResourceLoader.h"
#include "framework/localization/Localization.h"
#include "framework/resources/LResources.h"
#include "framework/resources/UResources.h"
#include "tests/support/TempDir.h"

using engine::ResourceKind;
using engine::ResourceLoader;
using engine::ResourcePtr;
using engine::TextAsset;
using framework::LanguageEnum;
using framework::Localization;
using framework::LResources;
using framework::UResources;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    testsupport::WriteFile(file, text);
}

// Gives "none" both for a null resource and for one that is not a text asset.
std::string TextOf(const ResourcePtr& r) {
    auto t = std::dynamic_pointer_cast<TextAsset>(r);
    return t ? t->text : "none";
}

class LResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceLoader::Reset();
        Localization::Reset();
        root = tmp.Path() / "assets";
        patch = tmp.Path() / "Update";
        fs::create_directories(root);
        ResourceLoader::SetPackagedRoot(root.string());
        ResourceLoader::SetPatchDir(patch.string());
    }
    void TearDown() override {
        ResourceLoader::Reset();
        Localization::Reset();
    }
    // Each copy's text is the folder it lives in, so a result names the step that answered.
    void Place(const fs::path& base, const std::vector<std::string>& folders) {
        for (const std::string& f : folders) {
            Write(base / (f.empty() ? "" : f) / "UI" / "AlphaBG.json",
                  (base == patch ? "patch:" : "") + (f.empty() ? std::string("plain") : f));
        }
    }
    std::string AsyncResult() {
        std::string got = "unanswered";
        LResources::LoadAsync("UI/AlphaBG", ResourceKind::Template, [&](ResourcePtr r) { got = TextOf(r); });
        ResourceLoader::Pump();
        return got;
    }

    testsupport::TempDir tmp;
    fs::path root;
    fs::path patch;
};

TEST_F(LResourcesTest, SyncAndAsyncFallbackOrders) {
    struct Case {
        LanguageEnum lang;
        std::vector<std::string> packaged;
        std::string sync;
        std::string async;
    };
    const std::vector<Case> cases = {
        {LanguageEnum::fr, {"en"}, "en", "none"},
        {LanguageEnum::fr, {"en", ""}, "en", "plain"},
        {LanguageEnum::fr, {"fr", "en", ""}, "fr", "fr"},
        {LanguageEnum::zh, {""}, "plain", "plain"},
        {LanguageEnum::zht, {"zh", ""}, "plain", "plain"},
        {LanguageEnum::vi, {}, "none", "none"},
        {LanguageEnum::unkonwn, {"en", ""}, "plain", "plain"},
        {LanguageEnum::unkonwn, {"en"}, "en", "none"},
        {LanguageEnum::en, {"fr", ""}, "plain", "plain"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        ResourceLoader::ClearCache();
        Place(root, c.packaged);
        Localization::Init(c.lang);
        std::string label =
            framework::LanguageName(c.lang) + " with " + std::to_string(c.packaged.size()) + " copies";
        EXPECT_EQ(TextOf(LResources::Load("UI/AlphaBG", ResourceKind::Template)), c.sync) << label;
        EXPECT_EQ(TextOf(LResources::Load("UI/AlphaBG")), c.sync) << label;
        EXPECT_EQ(AsyncResult(), c.async) << label;
    }
}

TEST_F(LResourcesTest, PatchedCopyWinsWithinAStepButNotOverAnEarlierStep) {
    Localization::Init(LanguageEnum::fr);
    Place(root, {"en", ""});
    Place(patch, {""});
    // The patched plain copy does not beat the packaged English one: English is an earlier step.
    EXPECT_EQ(TextOf(LResources::Load("UI/AlphaBG")), "en");
    // The async load goes from "fr" straight to the plain path, where the patched copy beats the
    // packaged one.
    EXPECT_EQ(AsyncResult(), "patch:plain");
    Place(patch, {"en"});
    // The cache is not cleared here: a patch file written after the first load still has to be
    // picked up.
    EXPECT_EQ(TextOf(LResources::Load("UI/AlphaBG")), "patch:en");
}

TEST_F(LResourcesTest, FileAndStreamingLookupsUseOnlyTheLanguagePath) {
    Localization::Init(LanguageEnum::fr);
    Place(patch, {"en", ""});
    // Both an English and a plain copy exist, yet neither may answer for French.
    EXPECT_FALSE(LResources::ReqFile("UI/AlphaBG").has_value());
    Place(patch, {"fr"});
    EXPECT_EQ(LResources::ReqFile("UI/AlphaBG"), (patch / "fr" / "UI" / "AlphaBG.json").string());
    // UResources ignores the language, so it finds the plain copy while French is active.
    EXPECT_EQ(UResources::ReqFile("UI/AlphaBG"), (patch / "UI" / "AlphaBG.json").string());

    Write(root / "StreamingAssets" / "language.txt", "plain");
    Write(root / "StreamingAssets" / "en" / "language.txt", "en");
    // The plain and English files are present, and still the result is empty until a French one is
    // written.
    EXPECT_FALSE(LResources::LoadStreamingAsset("language.txt").has_value());
    Write(root / "StreamingAssets" / "fr" / "language.txt", "fr");
    EXPECT_EQ(LResources::LoadStreamingAsset("language.txt"), std::optional<std::string>("fr"));
    std::optional<std::string> got;
    LResources::LoadStreamingAssetAsync("language.txt", [&](auto t) { got = t; });
    ResourceLoader::Pump();
    EXPECT_EQ(got, std::optional<std::string>("fr"));
}

TEST_F(LResourcesTest, AsyncAnswersKeepRequestOrderAcrossFallbacks) {
    Localization::Init(LanguageEnum::fr);
    Write(root / "A.json", "a");
    Write(root / "fr" / "B.json", "b");
    std::vector<std::string> order;
    LResources::LoadAsync("A", [&](ResourcePtr r) { order.push_back("1" + TextOf(r)); });
    LResources::LoadAsync("B", [&](ResourcePtr r) { order.push_back("2" + TextOf(r)); });
    LResources::LoadAsync<TextAsset>(
        "A", [&](std::shared_ptr<TextAsset> t) { order.push_back("3" + (t ? t->text : "none")); });
    ResourceLoader::Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"1a", "2b", "3a"}));
}

}  // namespace
