// The screen fitter's playing area, edge bars and safe panel for screens of many shapes, and the
// panel that fills the fitted area.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/FullScreen.h"
#include "framework/widgets/ScreenFit.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using framework::ScreenFit;

// A UI root laid out as the screens use it: the playing area centred, the safe panel inside it,
// bars anchored to the four sides.
class ScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        engine::Canvas::Reset();
        eng = std::make_unique<engine::Engine>();
        root = engine::Node::Create("UI");
        canvas = root->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1080, 1920};
        fit = root->AddComponent<ScreenFit>();
        fit->Canvas = canvas;
        game = Rt("GameArea", root);
        safe = Rt("SafeArea", game->node());
        left = Bar("Left", root, {0, 0}, {0, 1}, {0, 0.5f});
        right = Bar("Right", root, {1, 0}, {1, 1}, {1, 0.5f});
        top = Bar("Top", root, {0, 1}, {1, 1}, {0.5f, 1});
        bottom = Bar("Bottom", root, {0, 0}, {1, 0}, {0.5f, 0});
        fit->GameArea = game;
        fit->SafeArea = safe;
        fit->LeftEdge = left;
        fit->RightEdge = right;
        fit->TopEdge = top;
        fit->BottomEdge = bottom;
    }
    void TearDown() override {
        eng.reset();
        engine::Canvas::Reset();
    }
    static RectTransform* Rt(const char* name, engine::Node* parent) {
        return engine::Node::Create(name, parent)->AddComponent<RectTransform>();
    }
    static RectTransform* Bar(const char* name, engine::Node* parent, Vector2 amin, Vector2 amax,
                              Vector2 pivot) {
        RectTransform* rt = Rt(name, parent);
        rt->SetAnchors(amin, amax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta({0, 0});
        return rt;
    }
    void Screen(float w, float h) {
        engine::Canvas::SetScreenSize({w, h});
        engine::Canvas::SetSafeArea({0, 0, w, h});
    }
    // The safe panel's rectangle in the playing area's space, as it is drawn (scale applied).
    Rect SafeDrawn() const {
        Vector2 c = safe->anchoredPosition();
        float k = safe->node()->localScale().x;
        Vector2 s = safe->sizeDelta() * k;
        return {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
    }

    std::unique_ptr<engine::Engine> eng;
    engine::Node* root = nullptr;
    engine::Canvas* canvas = nullptr;
    ScreenFit* fit = nullptr;
    RectTransform *game = nullptr, *safe = nullptr, *left = nullptr, *right = nullptr, *top = nullptr,
                  *bottom = nullptr;
};

TEST_F(ScreenFitTest, PlayingAreaAndBarsFromTheTallestToTheWidestAndBeyond) {
    struct Case {
        const char* shape;
        float w, h;
        float areaW, areaH;
        float sideBar, topBar;  // 0: hidden
    };
    // Canvas units; the design is 1080 x 1920, Tall 1125 x 2436 (rate 2.1653), Wide 3 x 4.
    const Case cases[] = {
        {"taller than the tallest", 1080, 2400, 1080, 2338.56f, 0, 31},
        {"much taller (1:2.6)", 1080, 2808, 1080, 2338.56f, 0, 235},
        {"just below the tallest", 1000, 2160, 1080, 2332.8f, 0, 0},
        {"the design itself", 1080, 1920, 1080, 1920, 0, 0},
        {"design shape, other pixels", 540, 960, 1080, 1920, 0, 0},
        {"between design and widest", 1200, 1920, 1200, 1920, 0, 0},
        {"the widest (3:4)", 1536, 2048, 1440, 1920, 0, 0},
        {"square", 2048, 2048, 1440, 1920, 240, 0},
        {"landscape 16:9", 1920, 1080, 1440, 1920, 987, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Screen(c.w, c.h);
        fit->Resize();
        EXPECT_NEAR(game->size().x, c.areaW, 0.05f);
        EXPECT_NEAR(game->size().y, c.areaH, 0.05f);
        EXPECT_EQ(left->node()->activeSelf(), c.sideBar > 0);
        EXPECT_EQ(right->node()->activeSelf(), c.sideBar > 0);
        EXPECT_EQ(top->node()->activeSelf(), c.topBar > 0);
        EXPECT_EQ(bottom->node()->activeSelf(), c.topBar > 0);
        if (c.sideBar > 0) {
            EXPECT_FLOAT_EQ(left->sizeDelta().x, c.sideBar);
            EXPECT_FLOAT_EQ(right->sizeDelta().x, c.sideBar);
            // The bars and the area together cover the canvas width.
            EXPECT_GE(2 * c.sideBar + game->size().x, canvas->CanvasSize().x - 0.01f);
        }
        if (c.topBar > 0) {
            EXPECT_FLOAT_EQ(top->sizeDelta().y, c.topBar);
            EXPECT_FLOAT_EQ(bottom->sizeDelta().y, c.topBar);
            EXPECT_EQ(top->anchorMin(), (Vector2{0, 1}));  // anchors kept
            EXPECT_GE(2 * c.topBar + game->size().y, canvas->CanvasSize().y - 0.01f);
        }
        // Never larger than the canvas, never outside the two limits.
        EXPECT_LE(game->size().x, canvas->CanvasSize().x + 0.01f);
        EXPECT_LE(game->size().y, canvas->CanvasSize().y + 0.01f);
        float rate = game->size().y / game->size().x;
        EXPECT_LE(rate, fit->TallRate() + 1e-4f);
        EXPECT_GE(rate, fit->WideRate() - 1e-4f);
    }
}

TEST_F(ScreenFitTest, ExactlyAtEitherLimitTheAreaIsTheWholeCanvas) {
    // At the tallest shape the area keeps it; the bars' branch runs but leaves them empty.
    Screen(1125, 2436);
    fit->Resize();
    EXPECT_NEAR(game->size().x, 1080, 0.01f);
    EXPECT_NEAR(game->size().y, 2338.56f, 0.01f);
    EXPECT_EQ(top->sizeDelta().y, 0.0f);
    EXPECT_EQ(bottom->sizeDelta().y, 0.0f);
    EXPECT_FALSE(left->node()->activeSelf());
    // At the widest (3:4, in other pixels than the table's) no side bars at all.
    Screen(900, 1200);
    fit->Resize();
    EXPECT_NEAR(game->size().x, 1440, 0.01f);
    EXPECT_NEAR(game->size().y, 1920, 0.01f);
    EXPECT_FALSE(left->node()->activeSelf());
    EXPECT_FALSE(top->node()->activeSelf());
}

TEST_F(ScreenFitTest, FitsOnTheFirstFramePossibleAndAgainOnlyWhenThePixelSizeChanges) {
    engine::LogCapture log;
    Screen(1080, 2400);
    fit->GameArea = nullptr;  // not ready yet: no fit
    eng->Step(1 / 60.0f);
    EXPECT_FALSE(fit->fited);
    fit->GameArea = game;
    eng->Step(1 / 60.0f);
    EXPECT_TRUE(fit->fited);
    EXPECT_EQ(fit->lastSize, (Vector2{1080, 2400}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ScreenFit: 1080 x 2400"));
    int fits = fit->fitCount();
    eng->Step(1 / 60.0f);
    fit->Resize();  // same size: nothing
    EXPECT_EQ(fit->fitCount(), fits);
    Screen(2048, 2048);
    eng->Step(1 / 60.0f);
    EXPECT_EQ(fit->fitCount(), fits + 1);
    EXPECT_NEAR(game->size().x, 1440, 0.01f);
    EXPECT_TRUE(left->node()->activeSelf());
    EXPECT_FALSE(top->node()->activeSelf());
}

TEST_F(ScreenFitTest, LimitsTheWrongWayRoundNeverFit) {
    engine::LogCapture log;
    Screen(1080, 2400);
    fit->Wide = {1, 3};
    eng->Step(1 / 60.0f);
    eng->Step(1 / 60.0f);
    EXPECT_FALSE(fit->fited);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);  // once per frame
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ScreenFit: Tall rate < Wide rate!"));
    EXPECT_FLOAT_EQ(game->sizeDelta().x, 100);  // the layout as designed
    EXPECT_FALSE(fit->Check());
}

TEST_F(ScreenFitTest, SafePanelSitsInsideTheSafeAreaAndOffersAtLeastTheDesignSize) {
    struct Case {
        const char* what;
        float w, h;
        Rect safePx;  // origin bottom left
        bool bottomMargin;
        Rect expected;  // canvas units about the centre
        float scale;
    };
    const Case cases[] = {
        // Notch and home bar on a tall phone: larger than the design, so scale 1.
        {"tall phone insets", 1080, 2400, {0, 100, 1080, 2200}, true, {-540, -1100, 1080, 2200}, 1},
        // Without the bottom margin the panel reaches the bottom, cut to the playing area.
        {"no bottom margin", 1080, 2400, {0, 100, 1080, 2200}, false, {-540, -1169.28f, 1080, 2269.28f}, 1},
        // Insets on a design-shaped screen: shrunk by the smaller ratio (height, 1760 / 1920).
        {"insets on the design shape",
         1080,
         1920,
         {40, 80, 1000, 1760},
         true,
         {-500, -880, 1000, 1760},
         1760.0f / 1920.0f},
        // Side insets on a square screen: still wider and taller than the design, so scale 1.
        {"square with side insets", 2048, 2048, {320, 0, 1408, 2048}, true, {-660, -960, 1320, 1920}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Canvas::SetScreenSize({c.w, c.h});
        engine::Canvas::SetSafeArea(c.safePx);
        fit->BottomMargin = c.bottomMargin;
        fit->lastSize = {};
        fit->Resize();
        Rect drawn = SafeDrawn();
        EXPECT_NEAR(drawn.x, c.expected.x, 0.05f);
        EXPECT_NEAR(drawn.y, c.expected.y, 0.05f);
        EXPECT_NEAR(drawn.width, c.expected.width, 0.05f);
        EXPECT_NEAR(drawn.height, c.expected.height, 0.05f);
        EXPECT_NEAR(safe->node()->localScale().x, c.scale, 1e-5f);
        EXPECT_EQ(safe->node()->localScale().x, safe->node()->localScale().y);
        // In its own units the panel is never smaller than the design along either axis.
        EXPECT_GE(safe->sizeDelta().x, 1080 - 0.01f);
        EXPECT_GE(safe->sizeDelta().y, 1920 - 0.01f);
        // Inside the playing area.
        Rect area = game->rect();
        EXPECT_GE(drawn.xMin(), area.xMin() - 0.01f);
        EXPECT_LE(drawn.xMax(), area.xMax() + 0.01f);
        EXPECT_GE(drawn.yMin(), area.yMin() - 0.01f);
        EXPECT_LE(drawn.yMax(), area.yMax() + 0.01f);
    }
}

TEST_F(ScreenFitTest, SafeAreaOutsideThePlayingAreaIsEmpty) {
    Screen(1080, 1920);
    engine::Canvas::SetSafeArea({2000, 0, 100, 100});
    EXPECT_EQ(fit->GetSafeAreaRect(1.0f, {-540, -960, 1080, 1920}), Rect());
    engine::Canvas::SetSafeArea({0, 0, 1080, 1920});
    EXPECT_EQ(fit->GetSafeAreaRect(0.5f, {-540, -960, 1080, 1920}), Rect(-270, -480, 540, 960));
}

TEST_F(ScreenFitTest, FullPanelReachesTheAreaEdgesExceptWhereItStopsAtTheSafePanel) {
    engine::Canvas::SetScreenSize({1080, 2400});
    engine::Canvas::SetSafeArea({0, 100, 1080, 2200});
    fit->Resize();
    RectTransform* full = Rt("Full", game->node());
    auto* panel = full->node()->AddComponent<framework::FullScreen>();
    panel->ExtendToTop = false;
    panel->Fit();
    Rect area = game->rect();
    Rect sr = SafeDrawn();
    Vector2 c = full->anchoredPosition();
    Vector2 s = full->sizeDelta();
    EXPECT_NEAR(c.y + s.y / 2, sr.yMax(), 0.05f);    // top stops at the safe panel
    EXPECT_NEAR(c.y - s.y / 2, area.yMin(), 0.05f);  // bottom reaches the area
    EXPECT_NEAR(c.x - s.x / 2, area.xMin(), 0.05f);
    EXPECT_NEAR(c.x + s.x / 2, area.xMax(), 0.05f);
    // A new fit moves it along.
    engine::Canvas::SetScreenSize({2048, 2048});
    engine::Canvas::SetSafeArea({0, 0, 2048, 2048});
    eng->Step(1 / 60.0f);
    eng->Step(1 / 60.0f);
    EXPECT_NEAR(full->sizeDelta().x, 1440, 0.05f);
    EXPECT_NEAR(full->sizeDelta().y, 1920, 0.05f);
}

}  // namespace
