/*
 * Covers how a UI module finds templates by path, how the static Ins and Main pointers follow
 * module objects, and how back buttons walk back through the overlays. Mod points the resource
 * loader at a temporary folder, and a test writes the template files it needs there before asking
 * for them. BackButton builds on that fixture but takes its screens from Tpl instead of from
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/Button.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/ui/MenuBackBtn.h"
#include "tests/framework/ui/UITestSupport.h"
#include "tests/support/TempDir.h"

using namespace uitest;

namespace {

class Mod : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // From here paths are looked up in this test's own folder, so a path that was not written
        // counts as missing.
        engine::ResourceLoader::SetPackagedRoot(dir.Str());
    }
    void Write(const std::string& rel, const std::string& label) {
        // ofstream doesn't create folders, so they are made first. The stream is a temporary that
        // closes at the end of its statement, which means the file is complete when a test loads
        // it. The label tells the copies of one template apart.
        std::filesystem::create_directories((dir.Path() / rel).parent_path());
        std::ofstream(dir.Path() / rel, std::ios::binary)
            << R"({"name": "X", "components": [{"type": "Probe", "label": ")" << label << R"("}]})";
    }
    std::string LabelOf(const std::shared_ptr<framework::UIGroup>& g, size_t i = 0) {
        return g->Items.at(i).Instance->GetComponent<Probe>()->label;
    }
    testsupport::TempDir dir;
};

TEST_F(Mod, TemplatesComeFromTheLanguageFolderThenEnglishThenThePlainPath) {
    framework::Localization::SetLanguage(framework::LanguageEnum::fr);
    Write("fr/UI/Both.json", "fr");
    Write("en/UI/Both.json", "en");
    Write("en/UI/English.json", "en");
    Write("UI/Both.json", "plain");
    Write("UI/English.json", "plain");
    Write("UI/Plain.json", "plain");
    struct Case {
        const char* path;
        const char* label;
    };
    // Each path also exists in the folders that come after the expected one: "Both" in three
    // places, "English" in two. A wrong search order would therefore show up as a wrong label.
    for (Case c : {Case{"UI/Both", "fr"}, Case{"UI/English", "en"}, Case{"UI/Plain", "plain"}}) {
        auto g = mod->Overlay({std::string(c.path)});
        ASSERT_NE(g, nullptr) << c.path;
        EXPECT_EQ(LabelOf(g), c.label) << c.path;
    }
}

TEST_F(Mod, ThePathsTemplateIsSharedSoThePoolReusesItsInstances) {
    Write("UI/A.json", "A");
    engine::TemplatePtr t = mod->GetTemplate("UI/A");
    ASSERT_NE(t, nullptr);
    // The pool sorts its instances by template. A new template object for each lookup would never
    // find the instance despawned below.
    EXPECT_EQ(mod->GetTemplate("UI/A"), t);
    engine::Node* first = mod->Spawn("UI/A");
    mod->Despawn(first, false);
    EXPECT_EQ(mod->Spawn("UI/A"), first);
}

TEST_F(Mod, AMissingOrBrokenResourceIsAnErrorLineAndNothingIsShown) {
    // Also creates the UI folder that the broken file is written into.
    Write("UI/Bg.json", "Bg");
    std::ofstream(dir.Path() / "UI/Broken.json") << "{ not json";
    for (const char* bad : {"UI/Missing", "UI/Broken"}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        EXPECT_EQ(mod->GetTemplate(bad), nullptr);
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
        // One bad path stops the whole group: "UI/Bg" alone would load, yet no overlay and no page
        // comes of it.
        EXPECT_EQ(mod->Overlay({"UI/Bg", bad}), nullptr);
        EXPECT_EQ(mod->Cover({bad}), nullptr);
        EXPECT_TRUE(mod->Pages().empty());
        EXPECT_EQ(mod->Spawn(bad), nullptr);
    }
}

TEST_F(Mod, InsAndMainFollowTheModulesObject) {
    EXPECT_EQ(TestMod::Ins, mod);
    EXPECT_EQ(framework::UIModBase::Main(), mod);
    EXPECT_EQ(mod->ThisCanvas.Get(), canvas->GetComponent<engine::Canvas>());
    // The newest module takes over both pointers. When it is destroyed they become null and do not
    // fall back to the first module, although that one still exists.
    engine::Node* other = engine::Node::Create("Other");
    TestMod* second = other->AddComponent<TestMod>();
    EXPECT_EQ(TestMod::Ins, second);
    EXPECT_EQ(framework::UIModBase::Main(), second);
    engine::Destroy(other);
    Frame();
    EXPECT_EQ(TestMod::Ins, nullptr);
    EXPECT_EQ(framework::UIModBase::Main(), nullptr);
    // Destroying an older module does not clear the newer one.
    engine::Node* third = engine::Node::Create("Third");
    TestMod* newest = third->AddComponent<TestMod>();
    engine::Destroy(canvas);
    Frame();
    EXPECT_EQ(TestMod::Ins, newest);
    EXPECT_EQ(framework::UIModBase::Main(), newest);
}

class BackButton : public Mod {
protected:
    // A back button on its own object under a screen instance.
    framework::MenuBackBtn* AddButton(engine::Node* parent, bool destroy, bool ignoreKey) {
        // Both components sit on the same node, and the flags are set before the next frame runs.
        // The tests step a frame before they press.
        engine::Node* n = engine::Node::Create("Back", parent);
        n->AddComponent<engine::Button>();
        auto* b = n->AddComponent<framework::MenuBackBtn>();
        b->destroy = destroy;
        b->dontRespondToEscapeKey = ignoreKey;
        return b;
    }
    // Gives 0 when there is no page at all, so a count after going back too far still fails as a
    // comparison.
    size_t Groups() const { return mod->TopPage() ? mod->TopPage()->Groups.size() : 0; }
};

TEST_F(BackButton, APressGoesBackOnceWithItsDestroyFlag) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "keep");
        mod->Overlay({Tpl("A")});
        auto g = mod->Overlay({Tpl("B")});
        engine::Ref<engine::Node> b = g->Items[0].Instance.Get();
        // This button ignores the key, so the click alone must cause the one step back from two
        // groups to one. `destroy` then decides whether the instance of B survives.
        auto* btn = AddButton(b.Get(), destroy, true);
        Frame();
        btn->GetComponent<engine::Button>()->Click();
        Frame();
        EXPECT_EQ(Groups(), 1u);
        EXPECT_EQ(bool(b), !destroy);
        // Removes A as well, so that the second pass starts without groups.
        mod->Back(true);
        Frame();
    }
}

TEST_F(BackButton, TheBackKeyGoesBackOncePerListeningButton) {
    struct Case {
        const char* name;
        std::vector<bool> ignoreKey;  // one back button per entry, on the top screen
        // Three minus the number of buttons that listen: {true, false} has one listener and leaves
        // two.
        size_t groupsLeft;            // of three
    };
    const Case cases[] = {
        {"one button", {false}, 2},
        {"two buttons go back twice", {false, false}, 1},
        {"a button that ignores the key", {true}, 3},
        {"one of each", {true, false}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, or the groups would not add up to three below.
        mod->BackTo(nullptr, true);
        Frame();
        mod->Overlay({Tpl("A")});
        mod->Overlay({Tpl("B")});
        auto top = mod->Overlay({Tpl("C")});
        // All buttons sit on C, the top screen. With two listeners the second still acts on the
        // same press, although the first has already sent C away.
        for (bool ignore : c.ignoreKey) AddButton(top->Items[0].Instance.Get(), true, ignore);
        Frame();
        framework::BackKey::Press();
        Frame();
        EXPECT_EQ(Groups(), c.groupsLeft);
        // The press is seen in one frame only.
        Frame();
        EXPECT_EQ(Groups(), c.groupsLeft);
    }
}

}  // namespace
