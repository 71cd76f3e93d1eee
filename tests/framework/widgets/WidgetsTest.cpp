// The small widgets: visibility by a query, show-animation replay, grey-out, tabs, and the
// self-running motions over time at two frame rates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/Camera.h"
#include "engine/platform/Battery.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/widgets/Motions.h"
#include "framework/widgets/ShowByFunc.h"
#include "framework/widgets/SmallWidgets.h"
#include "framework/widgets/TabBtn.h"
#include "framework/widgets/TweenOnUIShow.h"
#include "framework/widgets/UGUIGrey.h"
#include "framework/widgets/UITweener.h"

namespace {

using engine::Node;
using engine::Vector3;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override { eng.reset(); }
    // Runs `seconds` of frames at fps.
    void Run(float seconds, int fps) {
        int frames = int(std::lround(seconds * float(fps)));
        for (int i = 0; i < frames; ++i) eng->Step(1.0f / float(fps));
    }
    std::unique_ptr<engine::Engine> eng;
};

// A component with queries of both kinds.
class Gate : public engine::Component {
public:
    bool open = true;
    bool IsOpen() const { return open; }
    int Count() const { return 3; }
};

TEST_F(WidgetsTest, ShowByFuncShowsOrHidesByTheAnswerOnceAndReportsBadQueries) {
    framework::ShowByFunc::RegisterQuery<Gate>("Gate", "IsOpen", &Gate::IsOpen);
    framework::ShowByFunc::RegisterQuery<Gate>("Gate", "Count", &Gate::Count);
    struct Case {
        const char* func;
        bool show;
        bool answer;
        bool visible;  // the targets afterwards (they start shown)
        const char* error;
    };
    const Case cases[] = {
        {"IsOpen", true, true, true, nullptr},
        {"IsOpen", true, false, false, nullptr},
        {"IsOpen", false, true, false, nullptr},
        {"IsOpen", false, false, true, nullptr},
        {"Missing", false, true, true, "ShowByFunc: Gate.Missing not found!"},
        {"Count", false, true, true, "ShowByFunc: Gate.Count should return bool!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.func) + (c.show ? " show" : " hide") + (c.answer ? " yes" : " no"));
        engine::LogCapture log;
        Node* holder = Node::Create("Holder");
        holder->AddComponent<engine::Image>();  // the first component is not the one asked
        auto* gate = holder->AddComponent<Gate>();
        gate->open = c.answer;
        Node* a = Node::Create("A");
        Node* b = Node::Create("B");
        Node* host = Node::Create("Host");
        host->SetActive(false);  // fields set before it is created, as a template does
        auto* sbf = host->AddComponent<framework::ShowByFunc>();
        sbf->InvokeTarget = holder;
        sbf->FuncName = c.func;
        sbf->Show = c.show;
        sbf->Targets = {a, b};
        host->SetActive(true);
        EXPECT_EQ(a->activeSelf(), c.visible);
        EXPECT_EQ(b->activeSelf(), c.visible);
        if (c.error)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        else
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        // Asked once: a later change of the answer changes nothing.
        gate->open = !c.answer;
        Run(0.1f, 60);
        EXPECT_EQ(a->activeSelf(), c.visible);
        for (Node* n : {holder, a, b, host}) engine::Destroy(n);
        eng->Step(0);
    }
    // Without targets the component's own object follows the answer.
    Node* holder = Node::Create("Holder");
    holder->AddComponent<Gate>()->open = false;
    Node* self = Node::Create("Self");
    self->SetActive(false);
    auto* sbf = self->AddComponent<framework::ShowByFunc>();
    sbf->InvokeTarget = holder;
    sbf->FuncName = "IsOpen";
    self->SetActive(true);
    EXPECT_FALSE(self->activeSelf());
}

TEST_F(WidgetsTest, ShowReplaysEveryTweenOfTheObjectFromItsBeginning) {
    Node* panel = Node::Create("Panel");
    auto* scale = panel->AddComponent<framework::TweenScale>();
    scale->from = {0.5f, 0.5f, 1};
    scale->to = {1, 1, 1};
    scale->duration = 0.5f;
    auto* alpha = panel->AddComponent<framework::TweenAlpha>();
    alpha->duration = 0.25f;
    auto* image = panel->AddComponent<engine::Image>();
    auto* show = panel->AddComponent<framework::TweenOnUIShow>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        show->OnUIShow({});
        EXPECT_FLOAT_EQ(panel->localScale().x, 0.5f);  // reset at once
        EXPECT_FLOAT_EQ(image->color.a, 0.0f);
        Run(0.25f, 60);
        EXPECT_NEAR(panel->localScale().x, 0.75f, 0.02f);
        EXPECT_NEAR(image->color.a, 1.0f, 1e-4f);
        Run(0.5f, 60);
        EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);
        EXPECT_FALSE(scale->isPlaying());
    }
}

TEST_F(WidgetsTest, DisabledButtonGreysEveryImageInsideAndComesBack) {
    Node* btn = Node::Create("Btn");
    auto* button = btn->AddComponent<engine::Button>();
    auto* face = btn->AddComponent<engine::Image>();
    Node* icon = Node::Create("Icon", btn);
    auto* iconImg = icon->AddComponent<engine::Image>();
    Node* hidden = Node::Create("Hidden", btn);
    hidden->SetActive(false);
    auto* hiddenImg = hidden->AddComponent<engine::Image>();
    framework::UGUIGrey::SetBtnDisableGrey(*button, false);
    EXPECT_FALSE(button->interactable());
    for (auto* img : {face, iconImg, hiddenImg}) EXPECT_TRUE(framework::UGUIGrey::IsGrey(*img));
    framework::UGUIGrey::SetBtnDisableGrey(*button, true);
    EXPECT_TRUE(button->interactable());
    for (auto* img : {face, iconImg, hiddenImg}) EXPECT_FALSE(framework::UGUIGrey::IsGrey(*img));
}

TEST_F(WidgetsTest, TabTurnsItsSiblingsOffAndShowsOnlyItsOwnContents) {
    Node* bar = Node::Create("Bar");
    struct TabNodes {
        framework::TabBtn* tab;
        Node* on;
        Node* off;
        Node* page;
    };
    std::vector<TabNodes> tabs;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        Node* n = Node::Create("Tab" + std::to_string(i), bar);
        n->SetActive(false);
        n->AddComponent<engine::Toggle>();
        auto* tab = n->AddComponent<framework::TabBtn>();
        TabNodes t{tab, Node::Create("On", n), Node::Create("Off", n),
                   Node::Create("Page" + std::to_string(i))};
        tab->activeNode = t.on;
        tab->disactiveNode = t.off;
        tab->contents = {t.page};
        tab->customArg = "tab" + std::to_string(i);
        tab->onActiveChange.AddListener(
            [&heard](bool on, std::string arg) { heard.push_back(arg + (on ? "+" : "-")); });
        n->SetActive(true);
        tabs.push_back(t);
    }
    tabs[1].tab->SetActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"tab0-", "tab2-", "tab1+"}));  // siblings first
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        bool on = i == 1;
        EXPECT_EQ(tabs[i].tab->isActived, on);
        EXPECT_EQ(tabs[i].on->activeSelf(), on);
        EXPECT_EQ(tabs[i].off->activeSelf(), !on);
        EXPECT_EQ(tabs[i].page->activeSelf(), on);
    }
    // Turning on the tab that is on already changes nothing; false does nothing at all.
    heard.clear();
    tabs[1].tab->SetActive(true);
    tabs[0].tab->SetActive(false);
    EXPECT_TRUE(heard.empty());
    // A click on another tab goes through its toggle.
    tabs[2].tab->_toggle->SetIsOn(true);
    EXPECT_TRUE(tabs[2].tab->isActived);
    EXPECT_FALSE(tabs[1].tab->isActived);
    EXPECT_FALSE(tabs[1].page->activeSelf());
    // An active sibling without a tab is an error when a tab turns on.
    engine::LogCapture log;
    Node::Create("Stray", bar);
    tabs[0].tab->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Stray"));
    EXPECT_TRUE(tabs[0].tab->isActived);
}

TEST_F(WidgetsTest, SpinAndDriftFollowGameOrRealTimeAtAnyFrameRate) {
    for (int fps : {30, 144}) {
        SCOPED_TRACE(fps);
        eng->clock().SetTimeScale(0.5f);
        Node* game = Node::Create("Game");
        game->AddComponent<framework::Rotate>()->eulerAngle = {0, 0, 90};
        Node* real = Node::Create("Real");
        auto* r = real->AddComponent<framework::Rotate>();
        r->eulerAngle = {0, 0, 90};
        r->timeScale = false;
        Node* drift = Node::Create("Drift");
        drift->SetLocalRotation(90);  // its own x axis points up the screen
        drift->AddComponent<framework::Move>()->speed = {2, 0, 0};
        Node* plain = Node::Create("Plain");
        plain->AddComponent<framework::Move>();  // default: along depth
        eng->Step(0);                            // Start
        Run(2.0f, fps);
        EXPECT_NEAR(game->localRotation(), 90, 0.05f);  // 2 s real = 1 s of game time
        EXPECT_NEAR(real->localRotation(), 180, 0.05f);
        EXPECT_NEAR(drift->position().x, 0, 1e-3f);
        EXPECT_NEAR(drift->position().y, 2, 1e-3f);
        EXPECT_NEAR(plain->position().z, 10, 1e-3f);
        for (Node* n : {game, real, drift, plain}) engine::Destroy(n);
        eng->clock().SetTimeScale(1.0f);
        eng->Step(0);
    }
}

TEST_F(WidgetsTest, EndlessScrollWrapsIntoOneTile) {
    for (int fps : {30, 120}) {
        SCOPED_TRACE(fps);
        eng.reset();  // a fresh clock: the scroll reads the time since the game started
        eng = std::make_unique<engine::Engine>();
        Node* bg = Node::Create("Bg");
        bg->SetPosition({1, 4, 0});
        auto* scroll = bg->AddComponent<framework::BGMoveMent>();
        scroll->speed = 3;
        scroll->tileSizeZ = 10.2f;
        const float samples[][2] = {{1.0f, 4 - 3.0f}, {3.0f, 4 - 9.0f}, {4.0f, 4 - 1.8f}, {7.0f, 4 - 0.6f}};
        float at = 0;
        for (auto [t, y] : samples) {
            Run(t - at, fps);
            at = t;
            EXPECT_NEAR(bg->position().y, y, 1e-3f) << "at " << t;
            EXPECT_FLOAT_EQ(bg->position().x, 1);
        }
    }
}

TEST_F(WidgetsTest, WanderingLegsEndOnTheCircleAroundTheStartAtTheirSpeed) {
    for (int fps : {30, 120}) {
        SCOPED_TRACE(fps);
        engine::Random::InitState(11);
        Node* n = Node::Create("Wander");
        n->SetLocalPosition({5, 5, 0});
        auto* w = n->AddComponent<framework::UIRandomMove>();
        w->Radius = 10;
        w->Speed = 4;
        eng->Step(1.0f / float(fps));  // Start, then the first frame picks a leg
        EXPECT_EQ(w->originPos, (Vector3{5, 5, 0}));
        EXPECT_EQ(w->startPos, (Vector3{5, 5, 0}));
        EXPECT_NEAR(Vector3::Distance(w->destination, w->originPos), 10, 1e-4f);
        EXPECT_EQ(n->localPosition(), (Vector3{5, 5, 0}));  // the picking frame does not move
        Vector3 dest = w->destination;
        Run(1.0f, fps);  // 4 units of the 10-unit leg
        EXPECT_NEAR(Vector3::Distance(n->localPosition(), w->startPos), 4, 1e-3f);
        Vector3 dir = (dest - w->startPos) / 10.0f;
        Vector3 expect = w->startPos + dir * 4.0f;
        EXPECT_NEAR(n->localPosition().x, expect.x, 1e-3f);
        EXPECT_NEAR(n->localPosition().y, expect.y, 1e-3f);
        Run(2.0f, fps);  // past the end: clamped there, then the next leg starts from it
        EXPECT_NE(w->destination, dest);
        EXPECT_NEAR(Vector3::Distance(w->startPos, dest), 0, 0.11f);
        EXPECT_NEAR(Vector3::Distance(w->destination, w->originPos), 10, 1e-4f);
        engine::Destroy(n);
        eng->Step(0);
    }
}

class FrameAnimTest : public WidgetsTest {
protected:
    framework::SpriteFrameAnim* Make(int frames) {
        Node* n = Node::Create("Anim");
        auto* sr = n->AddComponent<engine::SpriteRenderer>();
        auto* anim = n->AddComponent<framework::SpriteFrameAnim>();
        for (int i = 0; i < frames; ++i) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = "f" + std::to_string(i);
            anim->sprite_frames.push_back(s);
        }
        (void)sr;
        return anim;
    }
    static std::string Shown(framework::SpriteFrameAnim* a) {
        auto* sr = a->GetComponent<engine::SpriteRenderer>();
        return sr->sprite ? sr->sprite->name : "";
    }
};

TEST_F(FrameAnimTest, OnceStopsOnItsLastFrameAndALoopPausesOnItsFirst) {
    for (int fps : {50, 100}) {
        SCOPED_TRACE(fps);
        auto* once = Make(4);
        once->duration = 0.1f;
        auto* loop = Make(4);
        loop->duration = 0.1f;
        loop->ColdTime = 0.2f;
        auto* single = Make(1);
        single->play_onload = true;
        eng->Step(0);  // Start
        once->play_once();
        loop->play_loop();
        single->play_loop();
        EXPECT_FALSE(single->is_playing);  // fewer than two frames: nothing
        Run(0.25f, fps);
        EXPECT_EQ(Shown(once), "f2");
        Run(0.12f, fps);  // 0.37 .. 0.38 s
        EXPECT_EQ(Shown(once), "f3");
        EXPECT_TRUE(once->is_playing);
        Run(0.04f, fps);  // past 0.4 s
        EXPECT_FALSE(once->is_playing);
        EXPECT_EQ(Shown(once), "f3");
        EXPECT_FLOAT_EQ(once->played_time, 0);
        // The loop came round at 0.4 s: its first frame through the 0.2 s pause, then on again.
        EXPECT_EQ(Shown(loop), "f0");
        Run(0.15f, fps);  // 0.56 .. 0.57 s, inside the pause
        EXPECT_EQ(Shown(loop), "f0");
        Run(0.2f, fps);  // 0.76 .. 0.77 s: past the pause's end by more than a frame
        EXPECT_EQ(Shown(loop), "f1");
        loop->stop_anim();
        Run(0.3f, fps);
        EXPECT_EQ(Shown(loop), "f1");
        for (auto* a : {once, loop, single}) engine::Destroy(a->node());
        eng->Step(0);
    }
}

}  // namespace

namespace {

class SmallWidgetsTest : public WidgetsTest {};

TEST_F(SmallWidgetsTest, TallCameraZoomsOnlyFromTwiceAsTallInWholeMultiples) {
    struct Case {
        float w, h;
        int multiple;
        float size, bgScale;
    };
    const Case cases[] = {{1080, 1920, 1, 9.6f, 1.0f}, {1080, 2160, 2, 7.0f, 1.1f},
                          {1080, 2159, 1, 9.6f, 1.0f}, {1000, 3500, 3, 7.0f, 1.1f},
                          {0, 1920, 0, 9.6f, 1.0f},    {1920, 1080, 0, 9.6f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        EXPECT_EQ(framework::MainCamera::TallMultiple({c.w, c.h}), c.multiple);
        engine::Canvas::SetScreenSize({c.w, c.h});
        Node* bg = Node::Create("Bg");
        Node* camNode = Node::Create("Cam");
        camNode->SetActive(false);
        auto* cam = camNode->AddComponent<engine::Camera>();
        cam->orthographicSize = 9.6f;
        camNode->AddComponent<framework::MainCamera>()->bg = bg;
        camNode->SetActive(true);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(bg->localScale().x, c.bgScale);
        EXPECT_FLOAT_EQ(bg->localScale().y, c.bgScale);
        EXPECT_FLOAT_EQ(bg->localScale().z, 1.0f);
        engine::Destroy(bg);
        engine::Destroy(camNode);
        eng->Step(0);
    }
}

TEST_F(SmallWidgetsTest, IconFollowsTheTextLengthInCharacters) {
    Node* holder = Node::Create("Price");
    Node* label = Node::Create("Text", holder);
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 40;
    Node* icon = Node::Create("Icon", holder);
    auto* twi = holder->AddComponent<framework::TextWithIcon>();
    twi->text = text;
    twi->icon = icon;
    struct Case {
        const char* text;
        float a;  // length x 40 x 0.5 + 10
    };
    const Case cases[] = {{"", 10}, {"abc", 70}, {"1.2K", 90}, {"金币", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->text = c.text;
        Run(0.04f, 60);  // a physics step or two
        EXPECT_NEAR(label->localPosition().x, c.a / 3.0f, 1e-4f);
        EXPECT_NEAR(icon->localPosition().x, -c.a / 1.5f, 1e-4f);
    }
    // Same length, moved by hand: left alone.
    icon->SetLocalPosition({5, 0, 0});
    text->text = "xy";
    Run(0.04f, 60);
    EXPECT_FLOAT_EQ(icon->localPosition().x, 5);
}

TEST_F(SmallWidgetsTest, BatteryGaugeReadsTheLevelAtOnceAndEveryThirtySeconds) {
    engine::Battery::SetLevel(0.8f);
    Node* n = Node::Create("Battery");
    auto* fill = n->AddComponent<engine::Image>();
    n->SetActive(false);
    n->AddComponent<framework::BatteryIcon>()->slider = fill;
    n->SetActive(true);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
    engine::Battery::SetLevel(0.3f);
    Run(29.0f, 30);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
    Run(1.1f, 30);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);
    engine::Battery::SetLevel(std::nullopt);
}

TEST_F(SmallWidgetsTest, LoadingLineAndBoardCover) {
    Node* item = Node::Create("Loading");
    Node* label = Node::Create("Text", item);
    auto* loading = item->AddComponent<framework::LoadingItem>();
    loading->Text = label->AddComponent<engine::Text>();
    loading->SetText(std::nullopt);
    EXPECT_FALSE(item->activeSelf());
    loading->SetText("Loading 40%");
    EXPECT_TRUE(item->activeSelf());
    EXPECT_EQ(loading->Text->text, "Loading 40%");

    Node* board = Node::Create("Board");
    auto* bg = board->AddComponent<framework::MainBGManager>();
    EXPECT_EQ(framework::MainBGManager::Ins, bg);
    Node* f = Node::Create("Flower", board);
    Node* w = Node::Create("Word", board);
    bg->flower = f->AddComponent<engine::Image>();
    bg->word = w->AddComponent<engine::Image>();
    Node* hidden = Node::Create("Hint", board);
    bg->hide = {hidden};
    bg->onMainBoardCover();
    EXPECT_FLOAT_EQ(bg->flower->color.a, 0.58f);
    EXPECT_FLOAT_EQ(bg->word->color.a, 0.58f);
    EXPECT_FALSE(hidden->activeSelf());
    bg->onMainBoardResume();
    EXPECT_EQ(bg->flower->color, engine::Color::white());
    EXPECT_TRUE(hidden->activeSelf());
}

}  // namespace
