// The hangar in windows of other shapes than the portrait phone: the playing area stays between
// the tallest and the widest shape, everything the screen draws stays inside it, the edge bars
// cover the rest, and the finger still reaches the buttons and the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include "app/Driver.h"
#include "engine/render/NullRenderer.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"
#include "framework/widgets/ScreenFit.h"
#include "tests/support/TempDir.h"

namespace {

struct Shape {
    const char* name;
    int w, h;
    bool sideBars, topBars;
};

struct ScreenBox {
    float left, top, right, bottom;
};

class ScreenShapeTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        app::GameSettings settings;
        settings.dataDir = dir.Path();
        settings.seed = 7;
        settings.screenWidth = GetParam().w;
        settings.screenHeight = GetParam().h;
        driver = std::make_unique<app::Driver>(settings);
        auto ready = driver->Boot();
        ASSERT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
    }
    void TearDown() override {
        driver.reset();
        engine::SystemClock::UseSystem();
    }
    framework::JObjectPtr Do(const std::string& line) {
        framework::JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
        return r;
    }
    // A UI rectangle in screen pixels.
    static ScreenBox OnScreen(const engine::RectTransform& rt) {
        engine::Canvas::UpdateAllLayouts();
        auto c = rt.CanvasCorners();
        engine::Canvas* canvas = rt.canvas();
        ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
        for (auto p : c) {
            engine::Vector2 s = canvas->CanvasToScreen(p);
            b.left = std::min(b.left, s.x);
            b.right = std::max(b.right, s.x);
            b.top = std::min(b.top, s.y);
            b.bottom = std::max(b.bottom, s.y);
        }
        return b;
    }
    testsupport::TempDir dir;
    std::unique_ptr<app::Driver> driver;
};

TEST_P(ScreenShapeTest, EverythingDrawnStaysInThePlayingAreaAndTheBarsFillTheRest) {
    const Shape& shape = GetParam();
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    Do(R"({"cmd":"advance","seconds":1})");
    framework::ScreenFit* fit = framework::ScreenFit::Ins;
    ASSERT_NE(fit, nullptr);
    ASSERT_TRUE(fit->fited);
    ScreenBox area = OnScreen(*fit->GameArea);
    float rate = (area.bottom - area.top) / (area.right - area.left);
    EXPECT_LE(rate, fit->TallRate() + 1e-3f);
    EXPECT_GE(rate, fit->WideRate() - 1e-3f);
    // The area touches two opposite screen edges and is centred.
    EXPECT_NEAR(area.left + area.right, float(shape.w), 1.0f);
    EXPECT_NEAR(area.top + area.bottom, float(shape.h), 1.0f);
    EXPECT_TRUE(std::abs(area.left) < 1.0f || std::abs(area.top) < 1.0f);
    EXPECT_EQ(fit->LeftEdge->node()->activeSelf(), shape.sideBars);
    EXPECT_EQ(fit->TopEdge->node()->activeSelf(), shape.topBars);
    if (shape.sideBars) {
        EXPECT_GE(OnScreen(*fit->LeftEdge).right, area.left - 0.5f);
        EXPECT_LE(OnScreen(*fit->RightEdge).left, area.right + 0.5f);
    }
    if (shape.topBars) {
        EXPECT_GE(OnScreen(*fit->TopEdge).bottom, area.top - 0.5f);
        EXPECT_LE(OnScreen(*fit->BottomEdge).top, area.bottom + 0.5f);
    }

    engine::NullRenderer renderer;
    engine::SceneRenderer().Render(renderer);
    int checked = 0;
    bool backdropCovers = false;
    for (const auto& cmd : renderer.LastFrame().Commands()) {
        const auto* img = std::get_if<engine::ImageCommand>(&cmd);
        if (!img || !img->sprite || img->paint.color.a * img->paint.alpha <= 0.0f) continue;
        const std::string& name = img->sprite->name;
        const auto& p = img->place;
        engine::Vector2 size = (p.size.x == 0 && p.size.y == 0) ? img->sprite->NativeSize() : p.size;
        float w = size.x * p.scale.x, h = size.y * p.scale.y;
        float a = p.rotation * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
        ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
        for (float fx : {0.0f, 1.0f})
            for (float fy : {0.0f, 1.0f}) {
                float x = (fx - p.pivot.x) * w, y = (fy - p.pivot.y) * h;
                float sx = p.position.x + x * c + y * s, sy = p.position.y - x * s + y * c;
                b = {std::min(b.left, sx), std::min(b.top, sy), std::max(b.right, sx),
                     std::max(b.bottom, sy)};
            }
        if (name.find("EdgeBar") != std::string::npos) continue;
        if (name == "Background") {  // the world backdrop: grown to cover the area, cut by the screen
            backdropCovers = b.left <= area.left + 0.5f && b.right >= area.right - 0.5f &&
                             b.top <= area.top + 0.5f && b.bottom >= area.bottom - 0.5f;
            continue;
        }
        ++checked;
        EXPECT_GE(b.left, area.left - 0.5f) << name;
        EXPECT_LE(b.right, area.right + 0.5f) << name;
        EXPECT_GE(b.top, area.top - 0.5f) << name;
        EXPECT_LE(b.bottom, area.bottom + 0.5f) << name;
    }
    EXPECT_GT(checked, 30);
    EXPECT_TRUE(backdropCovers);
}

TEST_P(ScreenShapeTest, TheFingerReachesTheButtonsAndTheWorld) {
    auto before = Do(R"({"cmd":"dump"})");
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    Do(R"({"cmd":"tap","path":"BaseUI/Canvas/Buttons/Buy"})");
    Do(R"({"cmd":"advance","seconds":0.5})");
    auto bought = Do(R"({"cmd":"dump"})");
    EXPECT_EQ((*(*(*bought)["places"])[0])["content"]->OptString(), "plane");
    EXPECT_EQ((*(*(*bought)["places"])[1])["content"]->OptString(), "plane");
    EXPECT_NE((*before)["coins"]->OptString(), (*bought)["coins"]->OptString());
    Do(R"({"cmd":"drag","from":1,"to":0})");  // merge two level-1 planes
    Do(R"({"cmd":"advance","seconds":1})");
    auto merged = Do(R"({"cmd":"dump"})");
    EXPECT_EQ((*(*(*merged)["places"])[0])["level"]->OptInt(0), 2);
    EXPECT_EQ((*(*(*merged)["places"])[1])["content"]->OptString(), "empty");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(Shape{"portrait", 1080, 1920, false, false},
                                           Shape{"tall", 1080, 2520, false, true},
                                           Shape{"square", 1440, 1440, true, false},
                                           Shape{"landscape", 1920, 1080, true, false},
                                           Shape{"small3x4", 600, 800, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
