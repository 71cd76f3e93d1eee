#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestFixture.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// A drag handler standing in for a scroll list.
class DragPad : public Component, public IUIPointerHandler {
public:
    bool WantsDrag() const override { return true; }
    void OnUIBeginDrag(const UIPointerEvent&) override { log.push_back("begin"); }
    void OnUIDrag(const UIPointerEvent& e) override { moved += e.delta.y; }
    void OnUIEndDrag(const UIPointerEvent&) override { log.push_back("end"); }
    std::vector<std::string> log;
    float moved = 0;
};

// Records world pointer callbacks on a collider's node.
class WorldProbe : public Component {
public:
    int downs = 0;

protected:
    void OnPointerDown(const PointerEvent&) override { ++downs; }
};

class PointerRouting : public uitest::UIFixture {
protected:
    // A button with an image at a canvas position; counts its clicks.
    Button* MakeButton(const char* name, Vector2 pos, Vector2 size = {200, 100}, Node* parent = nullptr) {
        auto* rt = MakeRect(name, size, parent, pos);
        rt->node()->AddComponent<Image>();
        auto* b = rt->node()->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // Frame pixel of a canvas point.
    Vector2 Px(Vector2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    void Tap(Vector2 canvasPoint) {
        UIEventSystem::PointerDown(Px(canvasPoint));
        UIEventSystem::PointerUp(Px(canvasPoint));
    }
    std::vector<std::string> clicks;
};

TEST_F(PointerRouting, TheTopmostInteractableElementGetsTheClick) {
    MakeButton("Below", {0, 0});
    Button* above = MakeButton("Above", {50, 0});
    struct Case {
        const char* name;
        Vector2 at;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"overlap goes to the later sibling", {20, 0}, {"Above"}},
        {"only the lower one there", {-80, 0}, {"Below"}},
        {"empty canvas", {400, 400}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        Tap(c.at);
        EXPECT_EQ(clicks, c.want);
    }

    // A non-interactable button still covers what is below it.
    above->SetInteractable(false);
    clicks.clear();
    EXPECT_TRUE(UIEventSystem::PointerDown(Px({20, 0})));
    UIEventSystem::PointerUp(Px({20, 0}));
    EXPECT_TRUE(clicks.empty());

    // A group that does not block raycasts lets the pointer through to the lower button.
    above->SetInteractable(true);
    above->node()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    clicks.clear();
    Tap({20, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));
}

TEST_F(PointerRouting, ReleaseOutsideOrAfterADragTakenAboveGivesNoClick) {
    auto* list = MakeRect("List", {600, 800});
    list->node()->AddComponent<Image>();
    auto* pad = list->node()->AddComponent<DragPad>();
    Button* cell = MakeButton("Cell", {0, 0}, {200, 100}, list->node());

    // Press, slide off, release elsewhere: no click, the press tint is gone.
    UIEventSystem::PointerDown(Px({0, 0}));
    EXPECT_TRUE(cell->isPressed());
    EXPECT_EQ(cell->GetComponent<Image>()->tint, cell->pressedColor);
    UIEventSystem::PointerUp(Px({250, 300}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(cell->isPressed());
    EXPECT_EQ(cell->GetComponent<Image>()->tint, cell->normalColor);

    // A small wobble stays a click.
    UIEventSystem::PointerDown(Px({0, 0}));
    UIEventSystem::PointerMove(Px({0, 4}));
    UIEventSystem::PointerUp(Px({0, 4}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Cell"}));
    EXPECT_TRUE(pad->log.empty());

    // A real drag goes to the list and cancels the cell's press.
    clicks.clear();
    UIEventSystem::PointerDown(Px({0, 0}));
    UIEventSystem::PointerMove(Px({0, 30}));
    EXPECT_FALSE(cell->isPressed());
    UIEventSystem::PointerMove(Px({0, 50}));
    UIEventSystem::PointerUp(Px({0, 0}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(pad->log, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FLOAT_EQ(pad->moved, 50);
}

TEST_F(PointerRouting, MasksAndInactiveNodesHideElementsFromThePointer) {
    auto* view = MakeRect("Viewport", {300, 300});
    view->node()->AddComponent<RectMask>();
    MakeButton("Clipped", {0, 100}, {200, 200}, view->node());  // spans y 0..200; the view ends at 150
    Button* hidden = MakeButton("Hidden", {300, -300});
    hidden->node()->SetActive(false);

    Tap({0, 140});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Clipped"}));
    clicks.clear();
    Tap({0, 180});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(UIEventSystem::Raycast(Px({0, 180})), nullptr);
    Tap({300, -300});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRouting, TheUIGetsTheRouterFirstAndTheWorldGetsTheRest) {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    Node* plane = Node::Create("Plane");
    auto* box = plane->AddComponent<BoxCollider2D>();
    box->size = {4, 4};
    auto* probe = plane->AddComponent<WorldProbe>();
    // A button covering the screen centre, where the plane also is.
    MakeButton("Buy", {0, 0});

    eng().input().PointerDown({540, 960});
    eng().input().PointerUp({540, 960});
    eng().Step(0.016f);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Buy"}));
    EXPECT_EQ(probe->downs, 0);

    // 150 pixels right of the centre: off the 200-wide button, still on the 4-unit plane.
    eng().input().PointerDown({690, 960});
    eng().input().PointerUp({690, 960});
    eng().Step(0.016f);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerRouting, TabsInAToggleGroupSwitch) {
    auto* bar = MakeRect("Tabs", {600, 100});
    auto* group = bar->node()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* rt = MakeRect("Tab", {200, 100}, bar->node(), {-200.0f + 200.0f * float(i), 0});
        rt->node()->AddComponent<Image>();
        Node* mark = Node::Create("On", rt->node());
        mark->AddComponent<RectTransform>();
        auto* markImg = mark->AddComponent<Image>();
        auto* t = rt->node()->AddComponent<Toggle>();
        t->graphic = markImg;
        t->SetGroup(group);
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        tabs.push_back(t);
    }
    tabs[0]->SetIsOn(true);
    changes.clear();

    Tap({200, 0});
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[2]}));
    EXPECT_FALSE(tabs[0]->graphic->enabled());
    EXPECT_TRUE(tabs[2]->graphic->enabled());

    // Clicking the tab that is on keeps it on unless the group allows switching off.
    changes.clear();
    Tap({200, 0});
    EXPECT_TRUE(changes.empty());
    group->allowSwitchOff = true;
    Tap({200, 0});
    EXPECT_EQ(changes, (std::vector<std::string>{"2-"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace

// Counts the clicks bound to it; the owner a bound click runs on.
class ClickOwner : public Component {
public:
    void Press() { ++presses; }
    int presses = 0;
};

TEST_F(PointerRouting, ABoundClickRunsOnItsOwnerOnlyWhileTheOwnerLives) {
    Button* button = MakeButton("Bound", {0, 0});
    auto* owner = Node::Create("Owner")->AddComponent<ClickOwner>();
    BindClick(button, owner, &ClickOwner::Press);
    BindClick(button, owner, [](ClickOwner& o) { o.presses += 10; });
    BindClick(static_cast<Button*>(nullptr), owner, &ClickOwner::Press);  // binds nothing
    Tap({0, 0});
    EXPECT_EQ(owner->presses, 11);
    EXPECT_EQ(clicks, std::vector<std::string>{"Bound"});
    Destroy(owner->node());
    eng().Step(0.016f);
    Tap({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Bound", "Bound"}))
        << "the button still clicks; the owner's actions are gone";
}
