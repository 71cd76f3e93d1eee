#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/render/SoftwareRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "tests/framework/ui/UITestSupport.h"

using namespace uitest;

namespace {

// A sample dialog: panel, title in English and Chinese, a filled bar and two buttons.
const char* kDialog = R"({
  "name": "SampleDialog", "rect": {"stretch": true},
  "components": [{"type": "Probe", "label": "Dialog"}],
  "children": [
    {"name": "Panel", "rect": {"size": [880, 900], "pos": [0, 80]},
     "components": [{"type": "Image", "sprite": "Sprites/UI/Panel", "color": "#FFFFFF"}],
     "children": [
       {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-80, 120], "pos": [0, -50]},
        "components": [{"type": "Text", "text": "Speed x2", "fontSize": 76, "alignment": "MiddleCenter", "color": "#2B3A55"}]},
       {"name": "TitleZh", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-80, 80], "pos": [0, -170]},
        "components": [{"type": "Text", "text": "双倍速度 限时加速", "fontSize": 48, "alignment": "MiddleCenter", "color": "#2E6FB5"}]},
       {"name": "Bar", "rect": {"size": [700, 64], "pos": [0, 20]},
        "components": [{"type": "Image", "color": "#CFC3AE"}],
        "children": [{"name": "Fill", "rect": {"stretch": true, "offsetMin": [6, 6], "offsetMax": [-6, -6]},
          "components": [{"type": "Image", "color": "#3BB54A", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.6}]}]},
       {"name": "No", "rect": {"size": [330, 130], "pos": [-190, -300]},
        "components": [{"type": "Image", "color": "#9E9E9E"}, {"type": "Button"}],
        "children": [{"name": "Text", "rect": {"stretch": true},
          "components": [{"type": "Text", "text": "Later 稍后", "fontSize": 44, "alignment": "MiddleCenter", "color": "#FFFFFF"}]}]},
       {"name": "Yes", "rect": {"size": [330, 130], "pos": [190, -300]},
        "components": [{"type": "Image", "color": "#F29A1F"}, {"type": "Button"}],
        "children": [{"name": "Text", "rect": {"stretch": true},
          "components": [{"type": "Text", "text": "Watch 观看", "fontSize": 44, "alignment": "MiddleCenter", "color": "#FFFFFF"}]}]}
     ]}
  ]})";

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::SoftwareRenderer& r, int x, int y) {
    uint32_t p = r.PixelARGB(x, y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

TEST_F(UIFixture, DialogOverBackdropWithToastRendersHeadless) {
    engine::FontLibrary fonts;
    fonts.SetLanguage("en");
    engine::Text::SetFontLibrary(&fonts);

    // The screen under the dialog: a sky-blue page on the stack's canvas.
    engine::Node* bg = engine::Node::Create("Hangar", canvas);
    bg->AddComponent<engine::RectTransform>()->Stretch();
    bg->AddComponent<engine::Image>()->color = engine::Color::FromBytes(0x8C, 0xC8, 0xF0);

    auto group = mod->UIStack::Overlay(
        {mod->GetTemplate("UI/AlphaBG"), engine::Template::Parse("UI/SampleDialog", kDialog)});
    ASSERT_NE(group, nullptr);
    framework::CommonTip::Show("Not enough coins 金币不足");
    Advance(0.3f);  // the toast has faded in
    ASSERT_NEAR(framework::CommonTip::Instance()->group->alpha, 1.0f, 1e-4f);
    // The toast is not on the stack.
    EXPECT_EQ(mod->TopPage()->Groups.size(), 1u);

    engine::SoftwareRenderer renderer(&fonts);
    engine::SceneRenderer scene;
    engine::Canvas::UpdateAllLayouts();
    scene.Render(renderer);
    const char* out = "/tmp/uistack_dialog.png";
    EXPECT_TRUE(renderer.SavePng(out)) << out;

    // Outside the panel the page shows through the dim backdrop at about a third of its brightness.
    Rgb dim = At(renderer, 60, 1840);
    EXPECT_NEAR(dim.r, 0x8C * 0.34, 8);
    EXPECT_NEAR(dim.g, 0xC8 * 0.34, 8);
    EXPECT_NEAR(dim.b, 0xF0 * 0.34, 8);
    // The toast's dark pill lies over the middle of the panel, in front of it.
    Rgb toast = At(renderer, 200, 960);
    EXPECT_LT(toast.r + toast.g + toast.b, 3 * 70);
    // The orange button is drawn undimmed (the backdrop is behind the dialog).
    Rgb yes = At(renderer, 540 + 190 + 140, 960 - 80 + 300);
    EXPECT_GT(yes.r, 200);
    EXPECT_LT(yes.b, 80);
    engine::Text::SetFontLibrary(nullptr);
}

TEST_F(UIFixture, TheThreeBackdropsAreDimTintedStripedAndOpaque) {
    engine::Node* bg = engine::Node::Create("Hangar", canvas);
    bg->AddComponent<engine::RectTransform>()->Stretch();
    bg->AddComponent<engine::Image>()->color = engine::Color::FromBytes(0xF0, 0xF0, 0xF0);
    engine::FontLibrary fonts;
    engine::SoftwareRenderer renderer(&fonts);
    engine::SceneRenderer scene;
    struct Look {
        Rgb at;      // a sample along one row
        int spread;  // the largest difference of brightness along that row
    };
    auto look = [&](const char* path) {
        mod->Overlay({path});
        Frame();
        engine::Canvas::UpdateAllLayouts();
        scene.Render(renderer);
        renderer.SavePng(std::string("/tmp/uistack_") + (path + 3) + ".png");
        int lo = 999, hi = -1;
        for (int x = 0; x < 1080; x += 5) {
            Rgb p = At(renderer, x, 700);
            lo = std::min(lo, p.r + p.g + p.b);
            hi = std::max(hi, p.r + p.g + p.b);
        }
        Look l{At(renderer, 540, 700), hi - lo};
        mod->Back(true);
        Frame();
        return l;
    };
    Look dim = look("UI/AlphaBG");
    Look tinted = look("UI/AlphaBg");
    Look block = look("UI/AlphaBGBlock");
    // Dim: the page at about a third, grey, even.
    EXPECT_NEAR(dim.at.r, 0xF0 * 0.34, 8);
    EXPECT_NEAR(dim.at.r, dim.at.b, 4);
    EXPECT_LT(dim.spread, 6);
    // Tinted: blue over the page, with bands.
    EXPECT_GT(tinted.at.b, tinted.at.r + 40);
    EXPECT_GT(tinted.spread, 15);
    // Block: the page does not show at all.
    EXPECT_EQ(block.at.r, 0x0B);
    EXPECT_EQ(block.at.g, 0x11);
    EXPECT_EQ(block.at.b, 0x1C);
    EXPECT_EQ(block.spread, 0);
}

}  // namespace
