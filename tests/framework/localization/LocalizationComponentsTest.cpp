#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/ui/Text.h"
#include "framework/localization/LangItem.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/localization/ShowByLang.h"
#include "framework/localization/TextFontFix.h"
#include "framework/localization/TextFontReassign.h"
#include "framework/localization/TextLocalizedHelper.h"
#include "framework/security/AESKey.h"
#include "framework/security/PlayerPrefsAES.h"
#include "tests/support/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Node;
using engine::ResourceLoader;
using framework::LanguageEnum;
using framework::Localization;
using framework::LocalizedDict;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    testsupport::WriteFile(file, text);
}

// Answers "Arial.ttf" for every path naming "Main".
class MainFontIsArial : public framework::FontSource {
public:
    std::string FontFor(std::string_view p) override {
        return std::string(p).find("Main") != std::string::npos ? std::string("Arial.ttf") : std::string(p);
    }
};

// Records each step of a language switch, with what it sees of the language and the tables.
class RecordingSwitchSteps : public framework::LanguageSwitchSteps {
public:
    void StoreLanguage(const std::string& name) override { order.push_back("store " + name); }
    void SaveHangar() override {
        order.push_back("save " + framework::LanguageName(Localization::Language()));
    }
    void HideHomeTips() override { order.push_back("tips " + framework::LocalizedUtil::t("Common_Close")); }
    void CleanUiPool() override { order.push_back("pool"); }
    void HideBanner() override { order.push_back("banner"); }
    void ClearOfflineCheck() override { order.push_back("offline"); }
    void ShowHome() override { order.push_back("home"); }
    void ShowToast(const std::string& t) override { order.push_back("toast " + t); }
    std::vector<std::string> order;
};

class LocalizationComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        ResourceLoader::Reset();
        Localization::Reset();
        LocalizedDict::Reset();
        root = tmp.Path() / "assets";
        ResourceLoader::SetPackagedRoot(root.string());
        for (const char* lang : {"en", "zh"}) {
            std::string l = lang;
            Write(root / l / "ZunoText.json", R"({"Z": "z-)" + l + "\"}");
            Write(root / l / "UIPrefabText.json", R"({"Common_Close": "close-)" + l + "\"}");
            Write(root / l / "ClientScriptText.json", R"({"SwitchLangSucc": "switched-)" + l + "\"}");
        }
        engineInstance = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engineInstance.reset();
        ResourceLoader::Reset();
        Localization::Reset();
        LocalizedDict::Reset();
    }
    template <class T, class Setup>
    T* AddConfigured(Node* n, Setup setup) {
        engine::Engine::AwakeBatch batch(*engineInstance);
        T* c = n->AddComponent<T>();
        setup(*c);
        return c;
    }
    void LoadTables() {
        framework::LocalizedDict::Ins().Load("ZunoText");
        framework::LocalizedDict::Ins().Load("UIPrefabText");
        framework::LocalizedDict::Ins().Load("ClientScriptText");
    }

    // Declared first and therefore destroyed last, so the folder outlives the engine.
    testsupport::TempDir tmp;
    fs::path root;
    std::unique_ptr<engine::Engine> engineInstance;
};

// The Android row is translated and the Ios row keeps its placed text, so the expectations assume
// a build that does not count as iOS. The last row has no Text component and must end in a logged
// error instead of a crash.
TEST_F(LocalizationComponentsTest, TextLocalizedHelperByPlatform) {
    Localization::Init(LanguageEnum::en);
    LoadTables();
    struct Case {
        framework::LocalTextPlatform platform;
        bool hasText;
        const char* expected;
        bool error;
    };
    const Case cases[] = {
        {framework::LocalTextPlatform::All, true, "close-en", false},
        {framework::LocalTextPlatform::Android, true, "close-en", false},
        {framework::LocalTextPlatform::Ios, true, "as placed", false},
        {framework::LocalTextPlatform::All, false, "", true},
    };
    for (const Case& c : cases) {
        Node* n = Node::Create("Label");
        engine::Text* text = c.hasText ? n->AddComponent<engine::Text>() : nullptr;
        if (text) text->text = "as placed";
        // Capturing starts before the component is added, because the missing Text is reported
        // while it wakes.
        LogCapture log;
        AddConfigured<framework::TextLocalizedHelper>(n, [&](auto& h) {
            h.Key = "Common_Close";
            h.Platform = c.platform;
        });
        if (text) {
            EXPECT_EQ(text->text, c.expected) << int(c.platform);
        }
        // Checked in both directions, so rows that do have a Text must not log the error.
        EXPECT_EQ(log.Contains(LogLevel::Error, "没有找到Text组件"), c.error) << int(c.platform);
    }
}

// A node is visible when "the current language is listed" equals show. With zh listed and show
// false, zh is hidden and fr is visible; an empty list matches no language, so show true hides the
// node.
TEST_F(LocalizationComponentsTest, ShowByLangVisibility) {
    struct Case {
        LanguageEnum current;
        std::vector<LanguageEnum> langs;
        bool show;
        bool visible;
    };
    const std::vector<Case> cases = {
        {LanguageEnum::zh, {LanguageEnum::zh, LanguageEnum::zht}, true, true},
        {LanguageEnum::en, {LanguageEnum::zh, LanguageEnum::zht}, true, false},
        {LanguageEnum::zh, {LanguageEnum::zh}, false, false},
        {LanguageEnum::fr, {LanguageEnum::zh}, false, true},
        {LanguageEnum::unkonwn, {}, true, false},
    };
    for (const Case& c : cases) {
        Localization::Init(c.current);
        Node* self = Node::Create("Self");
        AddConfigured<framework::ShowByLang>(self, [&](auto& s) {
            s.langs = c.langs;
            s.show = c.show;
        });
        EXPECT_EQ(self->activeSelf(), c.visible);

        // With Targets filled, the rule applies to the targets and leaves the holder active;
        // without them, as above, it applies to the component's own node.
        Node* holder = Node::Create("Holder");
        Node* a = Node::Create("A");
        Node* b = Node::Create("B");
        AddConfigured<framework::ShowByLang>(holder, [&](auto& s) {
            s.langs = c.langs;
            s.show = c.show;
            s.Targets = {a, b};
        });
        EXPECT_TRUE(holder->activeSelf());
        EXPECT_EQ(a->activeSelf(), c.visible);
        EXPECT_EQ(b->activeSelf(), c.visible);
    }
}

TEST_F(LocalizationComponentsTest, LangItemSwitchesOnceAndRunsTheStepsInOrder) {
    Localization::Init(LanguageEnum::en);
    LoadTables();
    Node* list = Node::Create("LanguageList");
    std::vector<std::string>& order = list->AddComponent<RecordingSwitchSteps>()->order;

    Node* enNode = Node::Create("En", list);
    Node* enTick = Node::Create("Tick", enNode);
    auto* enItem = AddConfigured<framework::LangItem>(enNode, [&](auto& i) {
        i.langEnum = LanguageEnum::en;
        i.tick = enTick;
    });
    Node* zhNode = Node::Create("Zh", list);
    Node* zhTick = Node::Create("Tick", zhNode);
    auto* zhItem = AddConfigured<framework::LangItem>(zhNode, [&](auto& i) {
        i.langEnum = LanguageEnum::zh;
        i.tick = zhTick;
    });
    EXPECT_TRUE(enItem->IsOn());
    EXPECT_TRUE(enTick->activeSelf());
    EXPECT_FALSE(zhItem->IsOn());
    EXPECT_FALSE(zhTick->activeSelf());

    enItem->OnClick();
    EXPECT_TRUE(order.empty());

    zhItem->OnClick();
    EXPECT_EQ(order, (std::vector<std::string>{"store zh", "save en", "tips close-zh", "pool", "banner",
                                               "offline", "home", "toast switched-zh"}));
    EXPECT_EQ(Localization::Language(), LanguageEnum::zh);
    EXPECT_EQ(framework::LocalizedUtil::t("Z"), "z-zh");
}

TEST_F(LocalizationComponentsTest, LangItemStoresTheChoiceInTheProtectedStoreByDefault) {
    engine::PlayerPrefs::DeleteAll();
    framework::AESKey::Reset();
    framework::AESKey::SetOverride(framework::AESKey{"0123456789abcdef0123456789abcdef", "abcdef0123456789"});
    Localization::Init(LanguageEnum::en);
    Node* frNode = Node::Create("Fr");
    auto* fr = AddConfigured<framework::LangItem>(frNode, [](auto& i) { i.langEnum = LanguageEnum::fr; });
    fr->OnClick();
    EXPECT_EQ(framework::PlayerPrefsAES::GetString("lang", ""), "fr");
    // What the next launch reads back.
    EXPECT_EQ(Localization::ChooseLaunchLanguage(framework::PlayerPrefsAES::GetString("lang", "")),
              LanguageEnum::fr);
    framework::AESKey::Reset();
    engine::PlayerPrefs::DeleteAll();
}

TEST_F(LocalizationComponentsTest, FontReassignAndFix) {
    Localization::Init(LanguageEnum::zh);
    Write(root / "zh" / "Fonts" / "Main.font", "Noto Sans CJK SC\n");
    Write(root / "en" / "Fonts" / "Main.font", "Noto Sans\n");
    Node* screen = Node::Create("Screen");
    AddConfigured<framework::TextFontFix>(screen, [](auto&) {});
    Node* label = Node::Create("Label", Node::Create("Panel", screen));
    auto* text = label->AddComponent<engine::Text>();
    text->SetFont("Fonts/Main");
    auto* reassign =
        AddConfigured<framework::TextFontReassign>(label, [](auto& r) { r.fontPath = "Fonts/Main"; });
    EXPECT_EQ(text->font(), "Noto Sans CJK SC");
    EXPECT_EQ(reassign->rebuilds, 1);

    framework::TextFontFix::FontTextureRebuilt("DejaVu Sans");
    EXPECT_EQ(reassign->rebuilds, 1);
    framework::TextFontFix::FontTextureRebuilt("Noto Sans CJK SC");
    EXPECT_EQ(reassign->rebuilds, 2);

    // A font source above the label replaces the loader; the same font needs no swap.
    Node* sourced = Node::Create("Sourced", screen);
    sourced->AddComponent<MainFontIsArial>();
    Node* other = Node::Create("Other", sourced);
    auto* t2 = other->AddComponent<engine::Text>();
    t2->SetFont("Arial.ttf");
    auto* r2 = AddConfigured<framework::TextFontReassign>(other, [](auto& r) { r.fontPath = "Fonts/Main"; });
    EXPECT_EQ(t2->font(), "Arial.ttf");
    EXPECT_EQ(r2->rebuilds, 0);
}

}  // namespace

namespace {

TEST_F(LocalizationComponentsTest, FontFixListensWhileItExistsEvenWhenHidden) {
    Node* screen = Node::Create("PooledScreen");
    AddConfigured<framework::TextFontFix>(screen, [](auto&) {});
    Node* label = Node::Create("Label", screen);
    auto* text = label->AddComponent<engine::Text>();
    text->SetFont("Noto Sans");
    auto* reassign =
        AddConfigured<framework::TextFontReassign>(label, [](auto& r) { r.fontPath = "Noto Sans"; });
    ASSERT_EQ(reassign->rebuilds, 0);

    // A screen parked hidden in the pool still hears the rebuild, so it shows fresh glyphs later.
    screen->SetActive(false);
    framework::TextFontFix::FontTextureRebuilt("Noto Sans");
    EXPECT_EQ(reassign->rebuilds, 1);
    screen->SetActive(true);
    framework::TextFontFix::FontTextureRebuilt("Noto Sans");
    EXPECT_EQ(reassign->rebuilds, 2);
}

}  // namespace
