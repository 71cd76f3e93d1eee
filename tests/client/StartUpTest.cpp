#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/FirstSceneController.h"
#include "client/native/NativeModule.h"
#include "client/update/ModMenu.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/time/SystemClock.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/security/PlayerPrefsAES.h"
#include "tests/support/TempDir.h"

namespace {

using client::Client;
using framework::LanguageEnum;
using framework::Localization;

// Restarts the game from its Update, inside a frame as the update manager's answer does.
class RestartInUpdate : public engine::Component {
protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override {
        if (Client* c = Client::Ins()) c->RestartGame();
    }
};

// Counts the start-up steps and the language when the first screen opens.
class RecordingFirstSceneSteps : public client::FirstSceneSteps {
public:
    void ConfigureStores() override { ++storesConfigured; }
    void OpenFirstScreen() override {
        ++opened;
        languageAtOpen = Localization::Language();
    }
    int storesConfigured = 0;
    int opened = 0;
    LanguageEnum languageAtOpen = LanguageEnum::unkonwn;
};

// Counts update checks and whether the client had finished starting at the last one.
class RecordingUpdateCheck : public client::UpdateCheck {
public:
    void Check() override {
        ++checks;
        initedAtLastCheck = Client::Ins() != nullptr && Client::Ins()->Inited;
    }
    int checks = 0;
    bool initedAtLastCheck = true;
};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        engine::PlayerPrefs::Open(dir.Path());
        engine = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine.reset();
        engine::PlayerPrefs::Close();
        Reset();
    }
    static void Reset() {
        engine::Engine::ResetStatics();
        engine::ResourceLoader::Reset();
        engine::SystemClock::UseSystem();
        client::NativeModule::ResetStatics();
        client::ClientConfig::ResetStatics();
        client::ModMenu::Reset();
        framework::UIModBase::ResetMain();
        Localization::Reset();
        framework::LocalizedDict::Reset();
    }
    // Text tables in the patch directory, where they win over the packaged ones.
    void PatchTables(const std::string& zuno, const std::string& prefab, const std::string& script) {
        engine::ResourceLoader::SetPatchDir(patch.Str());
        testsupport::WriteFile(patch.Path() / "en" / "ZunoText.json", zuno);
        testsupport::WriteFile(patch.Path() / "en" / "UIPrefabText.json", prefab);
        testsupport::WriteFile(patch.Path() / "en" / "ClientScriptText.json", script);
    }
    // The first scene as the program builds it: the first-scene controller and the menu module.
    void RegisterSplash() {
        engine->scenes().Register("Splash", [](engine::Scene&) {
            engine::Node::Create("FirstScene")->AddComponent<client::FirstSceneController>();
            engine::Node::Create("ModMenu")->AddComponent<client::ModMenu>();
        });
    }
    testsupport::TempDir dir;
    testsupport::TempDir patch;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(StartUpTest, LaunchLanguageFromTheStoredChoiceOrTheSystem) {
    struct Case {
        const char* stored;  // "" = nothing stored
        const char* system;
        LanguageEnum want;
    } cases[] = {
        {"EN", "ChineseSimplified", LanguageEnum::en},
        {"zht", "English", LanguageEnum::zht},
        {"", "French", LanguageEnum::en},
        {"", "Vietnamese", LanguageEnum::en},
        {"", "ChineseTraditional", LanguageEnum::zht},
        {"", "ChineseSimplified", LanguageEnum::zh},
        {"klingon", "ChineseSimplified", LanguageEnum::zh},
        {"unkonwn", "English", LanguageEnum::en},
    };
    for (const auto& c : cases) {
        framework::PlayerPrefsAES::SetString("lang", c.stored);
        std::string system = c.system;
        Localization::SetSystemLanguageSource([system] { return system; });
        EXPECT_EQ(client::FirstSceneController::ChooseLanguage(), c.want) << c.stored << "/" << c.system;
    }
}

TEST_F(StartUpTest, FirstSceneSetsFrameRateSleepAndLanguageThenOpensTheFirstScreen) {
    engine->targetFrameRate = 30;
    framework::PlayerPrefsAES::SetString("lang", "fr");
    engine::Node* first = engine::Node::Create("First");
    auto* steps = first->AddComponent<RecordingFirstSceneSteps>();
    int& opened = steps->opened;
    first->AddComponent<client::FirstSceneController>();
    EXPECT_EQ(steps->storesConfigured, 1);
    EXPECT_EQ(engine->targetFrameRate, 60);
    EXPECT_TRUE(engine->screenNeverSleeps);
    EXPECT_NE(client::FirstSceneController::instance, nullptr);
    EXPECT_EQ(opened, 0) << "the language and screen wait for Start";
    engine->Step(1.0f / 60);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(steps->languageAtOpen, LanguageEnum::fr);
}

TEST_F(StartUpTest, FirstSceneLoadsZunoThenPrefabThenScriptTexts) {
    framework::PlayerPrefsAES::SetString("lang", "en");
    // A key in every table keeps the text of the table loaded last.
    PatchTables(R"({"Shared": "zuno", "Zuno": "z"})", R"({"Shared": "prefab", "Prefab": "p"})",
                R"({"Shared": "script", "Script": "s"})");
    engine::Node::Create("First")->AddComponent<client::FirstSceneController>();
    engine->Step(1.0f / 60);
    auto& dict = framework::LocalizedDict::Ins();
    EXPECT_EQ(dict.Localized("Shared"), "script");
    for (const char* key : {"Zuno", "Prefab", "Script"}) EXPECT_TRUE(dict.Dict.count(key)) << key;
}

TEST_F(StartUpTest, RestartReloadsTheTablesIntoAnEmptyDictionary) {
    framework::PlayerPrefsAES::SetString("lang", "en");
    PatchTables(R"({"Zuno": "z"})", R"({"Prefab": "p"})", R"({"Script": "s", "Dropped": "old"})");
    RegisterSplash();
    engine->scenes().LoadScene("Splash");
    engine->Step(1.0f / 60);
    engine->Step(1.0f / 60);
    ASSERT_NE(Client::Ins(), nullptr);
    ASSERT_EQ(framework::LocalizedDict::Ins().Localized("Dropped"), "old");

    // A patch removes a key; the restart builds the first scene again.
    PatchTables(R"({"Zuno": "z"})", R"({"Prefab": "p"})", R"({"Script": "s2"})");
    engine::LogCapture log;
    engine::Node::Create("Restarter")->AddComponent<RestartInUpdate>();
    for (int i = 0; i < 3; ++i) engine->Step(1.0f / 60);
    auto& dict = framework::LocalizedDict::Ins();
    EXPECT_EQ(dict.Localized("Script"), "s2");
    EXPECT_EQ(dict.Dict.count("Dropped"), 0u) << "a key the patch removed is gone";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "发现重复的key")) << "no table is loaded over itself";
    ASSERT_NE(client::ModMenu::Ins, nullptr) << "the restarted scene has its menu module";
}

TEST_F(StartUpTest, DestroyingTheMenuModuleEmptiesTheDictionary) {
    framework::LocalizedDict::Ins().Dict["Kept"] = "until the menu goes";
    engine::Node* menu = engine::Node::Create("ModMenu");
    menu->AddComponent<client::ModMenu>();
    engine->Step(1.0f / 60);
    EXPECT_EQ(framework::LocalizedDict::Ins().Dict.size(), 1u) << "the dictionary lives while the menu does";
    engine::Destroy(menu);
    engine->Step(1.0f / 60);
    EXPECT_TRUE(framework::LocalizedDict::Ins().Dict.empty());
}

TEST_F(StartUpTest, MenuModuleStartsTheClientAndChecksForUpdatesAfterIt) {
    engine::SystemClock::SetManual(1'700'000'000, 0);
    engine::Node* menuNode = engine::Node::Create("ModMenu");
    auto* check = menuNode->AddComponent<RecordingUpdateCheck>();
    int& checks = check->checks;
    const bool& initedAtCheck = check->initedAtLastCheck;
    auto* menu = menuNode->AddComponent<client::ModMenu>();
    EXPECT_EQ(menu->node()->scene(), &engine->scenes().persistentScene());
    EXPECT_EQ(client::ModMenu::Ins, menu);
    EXPECT_EQ(framework::UIModBase::Main(), menu) << "the menu module is the stack dialogs open on";
    engine->Step(1.0f / 60);  // Start: the client is made and started; no host answers a frame later
    ASSERT_NE(Client::Ins(), nullptr);
    engine->Step(1.0f / 60);
    EXPECT_TRUE(Client::IsInited());
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(initedAtCheck) << "the check is the Init callback, before Inited is set";

    engine->NotifyPause(false);
    EXPECT_EQ(checks, 1) << "no passed check yet: resume does not check";
    menu->OnPassUpdate();
    struct Step {
        int64_t advance;
        int wantChecks;
    } steps[] = {{10800, 1}, {1, 2}};
    for (const auto& s : steps) {
        engine::SystemClock::Advance(static_cast<double>(s.advance));
        engine->NotifyPause(false);
        EXPECT_EQ(checks, s.wantChecks) << "after +" << s.advance;
    }
}

}  // namespace
