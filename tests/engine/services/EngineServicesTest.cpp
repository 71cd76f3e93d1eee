#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/ProcessState.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteAtlasManager.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAssets.h"
#include "engine/ui/UIEventSystem.h"

using namespace engine;

namespace {

// One engine service: how a test puts state into it and how it tells the state is there.
struct ServiceProbe {
    const char* name;
    std::function<void()> set;
    std::function<bool()> isSet;
};

class ProbeBehaviour : public Component {};

FontLibrary g_fonts;
int g_spriteLoads = 0;

const std::string SVG = std::string(HM_SOURCE_DIR) + "/assets/Sprites/Buttons/Orange.svg";

std::vector<ServiceProbe> Probes() {
    return {
        {"template registry", [] { Templates::RegisterBehaviour<ProbeBehaviour>("ProbeBehaviour"); },
         [] { return Templates::IsRegistered("ProbeBehaviour"); }},
        {"screen size",
         [] {
             Canvas::SetScreenSize({640, 480});
         },
         [] { return Canvas::ScreenSize().x == 640.0f; }},
        {"font library", [] { Text::SetFontLibrary(&g_fonts); }, [] { return &Text::Fonts() == &g_fonts; }},
        {"sprite loader",
         [] {
             UIAssets::SetSpriteLoader([](std::string_view) {
                 ++g_spriteLoads;
                 return SpritePtr();
             });
         },
         [] {
             int before = g_spriteLoads;
             UIAssets::LoadSprite("Missing/Sprite");
             return g_spriteLoads > before;
         }},
        {"font resolver",
         [] { UIAssets::SetFontResolver([](std::string_view) { return std::string("Resolved"); }); },
         [] { return UIAssets::ResolveFont("AnyFamily") == "Resolved"; }},
        {"atlas handler", [] { SpriteAtlasManager::SetAtlasRequested([](const std::string&, auto) {}); },
         [] { return SpriteAtlasManager::RequestAtlas("tag", [](ResourcePtr) {}); }},
        {"texture cache", [] { ASSERT_NE(TextureCache::Load(SVG), nullptr); },
         [] { return TextureCache::Size() > 0 || TextureCache::DecodeCount() > 0; }},
    };
}

class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessState::ResetAll(); }
    void TearDown() override { ProcessState::ResetAll(); }
};

TEST_F(EngineServicesTest, TwoEnginesInSequenceShareNoService) {
    auto probes = Probes();
    {
        Engine first;
        for (const auto& p : probes) p.set();
        for (const auto& p : probes) EXPECT_TRUE(p.isSet()) << p.name << " not set on the first engine";
    }
    EXPECT_FALSE(EngineServices::HasStandby()) << "a torn-down engine left services behind";
    Engine second;
    for (const auto& p : probes) EXPECT_FALSE(p.isSet()) << p.name << " leaked into the second engine";
}

TEST_F(EngineServicesTest, WhatIsSetBeforeAnEngineExistsBelongsToTheNextEngineAndDiesWithIt) {
    auto probes = Probes();
    for (const auto& p : probes) p.set();
    ASSERT_TRUE(EngineServices::HasStandby());
    {
        Engine eng;
        EXPECT_FALSE(EngineServices::HasStandby());
        for (const auto& p : probes) EXPECT_TRUE(p.isSet()) << p.name << " was not adopted by the engine";
    }
    for (const auto& p : probes) EXPECT_FALSE(p.isSet()) << p.name << " outlived the engine that adopted it";
}

TEST_F(EngineServicesTest, ProcessResetForgetsServicesConfiguredWithNoEngine) {
    auto probes = Probes();
    for (const auto& p : probes) p.set();
    ProcessState::ResetAll();
    EXPECT_FALSE(EngineServices::HasStandby());
    Engine eng;
    for (const auto& p : probes) EXPECT_FALSE(p.isSet()) << p.name << " survived the process reset";
}

TEST_F(EngineServicesTest, CachedTemplatesAndCanvasesAreTheEnginesOwn) {
    Template::SetReader([](std::string_view, TemplateValue& out, std::string&) {
        out = TemplateValue::Obj({{"name", "Probe"}});
        return true;
    });
    std::weak_ptr<const Template> firstTemplate;
    {
        Engine first;
        TemplatePtr tpl = Template::Load("UI/BaseUI");
        ASSERT_NE(tpl, nullptr);
        EXPECT_EQ(Template::Load("UI/BaseUI"), tpl) << "a second load is served from the cache";
        firstTemplate = tpl;
        Node::Create("Canvas")->AddComponent<Canvas>();
        EXPECT_EQ(Canvas::RootCanvases().size(), 1u);
    }
    EXPECT_TRUE(firstTemplate.expired()) << "the engine's template cache kept the template alive";
    Engine second;
    EXPECT_TRUE(Canvas::RootCanvases().empty());
    TemplatePtr again = Template::Load("UI/BaseUI");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Template::HasReader()) << "the document reader is the process's, not the engine's";
}

TEST_F(EngineServicesTest, AHeldUIPressDoesNotCarryIntoTheNextEngine) {
    {
        Engine first;
        UIEventSystem::AttachTo(&first);
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Node* button = Node::Create("Button", canvas);
        button->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
        button->AddComponent<Image>();
        Vector2 centre = Canvas::ScreenSize() * 0.5f;
        ASSERT_TRUE(UIEventSystem::PointerDown(centre));
        EXPECT_TRUE(UIEventSystem::IsPointerCaptured());
    }
    Engine second;
    EXPECT_FALSE(UIEventSystem::IsPointerCaptured());
    EXPECT_FALSE(UIEventSystem::PointerUp({540, 960})) << "a release without a press in this engine";
}

int g_firstResets = 0;
int g_secondResets = 0;

TEST(ProcessStateTest, ResetAllRunsEachRegisteredResetOnceAndANameRegistersOnce) {
    size_t before = ProcessState::Names().size();
    ProcessState::Register("test::Probe", [] { ++g_firstResets; });
    ProcessState::Register("test::Probe", [] { ++g_secondResets; });
    EXPECT_EQ(ProcessState::Names().size(), before + 1);
    ProcessState::ResetAll();
    EXPECT_EQ(g_firstResets, 0) << "a replaced reset still runs";
    EXPECT_EQ(g_secondResets, 1);
    ProcessState::Register("test::Probe", [] {});
}

TEST(ProcessStateTest, TheEngineHoldersRegisterThemselves) {
    auto names = ProcessState::Names();
    for (const char* want : {"engine::Engine statics", "engine::EngineServices standby",
                             "engine::ResourceLoader", "engine::Template reader"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    }
}

}  // namespace
