#include <gtest/gtest.h>

#include <variant>

#include "UITestFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Every pixel is opaque white. The name goes to both the texture and the sprite, so a test can
// recognise a draw command by its sprite's name.
SpritePtr SolidSprite(int w, int h, const char* name) {
    std::vector<uint32_t> px(size_t(w * h), 0xFFFFFFFFu);
    return Sprite::FromTexture(Texture::FromPixels(w, h, px.data(), name), name);
}

class SceneRendering : public uitest::UIFixture {
protected:
    DrawList Frame() {
        DrawList list;
        SceneRenderer().Build(list, WorldView{});
        return list;
    }
    static const ImageCommand& Img(const DrawList& l, size_t i) {
        return std::get<ImageCommand>(l.Commands()[i]);
    }
};

TEST_F(SceneRendering, WorldSpritesComeFirstByOrderThenCanvasesInTreeOrder) {
    auto world = [](const char* name, int order, Vector3 pos) {
        Node* n = Node::Create(name);
        n->SetLocalPosition(pos);
        auto* sr = n->AddComponent<SpriteRenderer>();
        sr->sprite = SolidSprite(100, 50, name);
        sr->sortingOrder = order;
        return sr;
    };
    // The creation order differs from the expected draw order on purpose: Back is made second but
    // has the lowest order, and FarSameOrder is made last but must be drawn before Front because
    // its z is 3 against 0.
    world("Front", 5, {1, 0, 0});
    world("Back", -1, {0, 2, 0});
    world("FarSameOrder", 5, {0, 0, 3});
    auto* panel = MakeRect("Panel", {400, 300});
    panel->node()->AddComponent<Image>()->color = Color::red();
    MakeRect("Child", {100, 100}, panel->node())->node()->AddComponent<Image>();

    DrawList list = Frame();
    ASSERT_EQ(list.Size(), 5u);
    EXPECT_EQ(Img(list, 0).sprite->name, "Back");
    EXPECT_EQ(Img(list, 1).sprite->name, "FarSameOrder");  // same order: farther first
    EXPECT_EQ(Img(list, 2).sprite->name, "Front");
    EXPECT_EQ(Img(list, 3).paint.color, Color::red());
    // World (0, 2) at 100 px per unit from the frame centre; y grows downwards on screen.
    EXPECT_EQ(Img(list, 0).place.position, (Vector2{540, 760}));
    // World (1, 0) is 100 px right of the centre: 540 + 100 = 640, and y stays at 1920 / 2 = 960.
    EXPECT_EQ(Img(list, 2).place.position, (Vector2{640, 960}));
    // The draw order keeps every UI command after every world sprite.
    auto sorted = list.Sorted();
    EXPECT_TRUE(std::holds_alternative<ImageCommand>(*sorted[4]));
    // Comparing addresses shows that the sorted entries point at the list's own commands and are
    // not copies.
    EXPECT_EQ(&std::get<ImageCommand>(*sorted[4]), &Img(list, 4));
}

TEST_F(SceneRendering, PlacementGroupsAlphaFillAndMasks) {
    auto* bar = MakeRect("Bar", {600, 40});
    bar->SetAnchors({0, 1}, {0, 1});
    bar->SetPivot({0, 1});
    bar->SetAnchoredPosition({40, -100});
    auto* img = bar->node()->AddComponent<Image>();
    img->type = ImageType::Filled;
    // A value above 1 is given so that the command's fill amount, checked below, shows the clamp
    // to 1.
    img->SetFillAmount(1.7f);
    auto* group = bar->node()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* inner = MakeRect("Inner", {100, 20}, bar->node());
    inner->node()->AddComponent<Image>();
    auto* innerGroup = inner->node()->AddComponent<CanvasGroup>();
    // Nested groups multiply, so Inner is drawn at 0.5 * 0.5 = 0.25 while Bar's own image has 0.5.
    innerGroup->alpha = 0.5f;
    bar->node()->AddComponent<RectMask>();
    auto* gone = MakeRect("Gone", {10, 10});
    gone->node()->AddComponent<Image>();
    gone->node()->AddComponent<CanvasGroup>()->alpha = 0.0f;

    DrawList list = Frame();
    ASSERT_EQ(list.Size(), 2u);  // a fully transparent group draws nothing
    const ImageCommand& b = Img(list, 0);
    EXPECT_EQ(b.place.position, (Vector2{40, 100}));  // top-left corner of the frame + offsets
    EXPECT_EQ(b.place.size, (Vector2{600, 40}));
    // The bar's pivot is (0, 1), its top-left corner with y up. In the command's y-down space the
    // same corner is (0, 0).
    EXPECT_EQ(b.place.pivot, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(b.fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(b.paint.alpha, 0.5f);
    EXPECT_FALSE(b.paint.clip.has_value());  // the mask clips children, not its own graphic
    const ImageCommand& c = Img(list, 1);
    EXPECT_FLOAT_EQ(c.paint.alpha, 0.25f);
    ASSERT_TRUE(c.paint.clip.has_value());
    EXPECT_EQ(*c.paint.clip, (PixelRect{40, 100, 600, 40}));
    // Inner keeps its centre pivot and sits in the middle of the bar: 40 + 600 / 2 = 340 and 100 +
    // 40 / 2 = 120.
    EXPECT_EQ(c.place.position, (Vector2{340, 120}));
}

TEST_F(SceneRendering, TextsMeasureHeadlessInLatinAndChinese) {
    FontLibrary fonts;
    Text::SetFontLibrary(&fonts);
    ASSERT_TRUE(fonts.Available());
    auto* label = MakeRect("Label", {10, 60});
    auto* t = label->node()->AddComponent<Text>();
    t->fontSize = 40;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->node()->AddComponent<ContentSizeFitter>()->horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;

    t->text = "Speed";
    canvas->UpdateLayout();
    float latin = label->size().x;
    t->text = "Speed x2";
    canvas->UpdateLayout();
    float longer = label->size().x;
    t->text = "双倍速度";
    canvas->UpdateLayout();
    float cjk = label->size().x;
    EXPECT_GT(latin, 40.0f);
    EXPECT_GT(longer, latin);
    // Four CJK characters are about one em each.
    EXPECT_NEAR(cjk, 4 * 40.0f, 12.0f);

    // Wrapping at the rectangle's width makes the preferred height grow by whole lines.
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->text = "one two three four five six seven eight nine ten";
    label->node()->GetComponent<ContentSizeFitter>()->horizontalFit =
        ContentSizeFitter::FitMode::Unconstrained;
    label->SetSizeDelta({200, 60});
    float lineH = fonts.LineHeight(40);
    EXPECT_GE(t->PreferredSize().y, 3 * lineH - 0.5f);

    DrawList list = Frame();
    ASSERT_EQ(list.Size(), 1u);
    const auto& cmd = std::get<TextCommand>(list.Commands()[0]);
    EXPECT_EQ(cmd.text, t->text);
    EXPECT_EQ(cmd.style.fontSize, 40);
    EXPECT_EQ(cmd.place.size, (Vector2{200, 60}));
    Text::SetFontLibrary(nullptr);
}

}  // namespace
