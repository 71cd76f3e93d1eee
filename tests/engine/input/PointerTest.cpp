/*
 * Drives a whole Engine with made-up pointer input and checks which collider's component hears
 * about it. The fixture places one camera and named boxes, and converts world points to screen
 * points. A test feeds those to the router, runs Step, and then compares the lines the touched
 * components wrote to a shared log. Because the log is compared as a whole, a missing, extra or
 * misordered callback fails as surely as a wrong position does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Collider2D.h"

using namespace engine;

namespace {

// Shared by the components of all nodes, so it shows the order of events across nodes. It outlives
// a single test, which is why SetUp clears it.
std::vector<std::string> g_log;

class Touchable : public Component {
protected:
    void OnPointerDown(const PointerEvent& e) override { Log("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Log("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Log("up", e); }

private:
    // Two decimals hide float rounding from the screen to world conversion, so tests can compare
    // whole strings such as "front down 0.50,0.20".
    void Log(const char* what, const PointerEvent& e) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s %s %.2f,%.2f", node()->name().c_str(), what, e.worldPosition.x,
                      e.worldPosition.y);
        g_log.push_back(buf);
    }
};

class FakeUi : public IPointerInterceptor {
public:
    // With the default of -1 no on-screen press is claimed, since screen y starts at 0.
    float claimBelowY = -1;  // claims presses with screen y below this
    std::vector<std::string> seen;
    // The call is recorded before the decision, so a refused press leaves "down" in seen as well.
    // The comparison is strict: with a limit of 500, a press at y 500 passes through.
    bool PointerDown(Vector2 s, int) override {
        seen.push_back("down");
        return s.y < claimBelowY;
    }
    void PointerMove(Vector2, int) override { seen.push_back("move"); }
    void PointerUp(Vector2, int) override { seen.push_back("up"); }
};

using Log = std::vector<std::string>;

// Screen 1080 x 1920, camera at (0, 0, -10) with half height 9.6: 100 px per world unit,
// screen (540, 960) is world (0, 0).
class Pointer : public ::testing::Test {
protected:
    // The engine member is constructed before SetUp runs, so the camera node is created while an
    // engine exists.
    void SetUp() override {
        g_log.clear();
        Node* cam = Node::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // Collider and Touchable sit on the same node, so a hit on the collider is logged under the
    // name given here.
    Node* Box(const char* name, Vector3 pos, Vector2 size = {1, 1}) {
        Node* n = Node::Create(name);
        n->SetPosition(pos);
        n->AddComponent<BoxCollider2D>()->size = size;
        n->AddComponent<Touchable>();
        return n;
    }
    // Inverse of the camera mapping for the default screen and camera only. Screen y grows
    // downwards, hence the minus: world (0.5, 0.2) becomes screen (590, 940).
    static Vector2 Screen(float wx, float wy) { return {540 + wx * 100, 960 - wy * 100}; }
    Engine engine;
    PointerRouter& input() { return engine.input(); }
};

TEST_F(Pointer, CameraConvertsBothWays) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The z of a screen point is the distance in front of the camera, so world z is -10 + z: 10
    // gives 0 and 20 gives 10.
    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    for (Case c : {Case{{540, 960, 10}, {0, 0, 0}}, Case{{0, 0, 10}, {-5.4f, 9.6f, 0}},
                   Case{{1080, 1920, 0}, {5.4f, -9.6f, -10}}, Case{{640, 760, 20}, {1, 2, 10}}}) {
        Vector3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        // Converts the computed point back. An error of 1e-4 world units is 0.01 px at 100 px per
        // unit, which is the tolerance used here.
        Vector3 s = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
    }
    engine.screenWidth = 2160;  // wider screen: same height, more world width (aspect 1.125)
    // The left edge lies at half height times aspect: 9.6 * 1.125 = 10.8.
    EXPECT_NEAR(cam->ScreenToWorldPoint({0, 960, 0}).x, -10.8f, 1e-3f);
}

TEST_F(Pointer, PressGoesToTopmostColliderAndDragReleaseFollowIt) {
    // "back" spans x -1.5 to 1.5 and "front" spans 0 to 1, so the press at (0.5, 0.2) lies on both
    // and only depth decides.
    Box("back", {0, 0, 0}, {3, 3});
    Box("front", {0.5f, 0, -1});  // nearer the camera
    Box("aside", {4, 0, 0});
    input().PointerDown(Screen(0.5f, 0.2f));
    input().PointerMove(Screen(2, 1));
    input().PointerMove(Screen(3, 1));  // two moves in one frame: one drag
    engine.Step(0.016f);
    input().PointerMove(Screen(4, 0));  // over "aside": still the pressed collider's drag
    // The move and the release fall in the same frame, and the drag must still be logged before
    // the up.
    input().PointerUp(Screen(4, 0));
    engine.Step(0.016f);
    EXPECT_EQ(g_log, (Log{"front down 0.50,0.20", "front drag 3.00,1.00", "front drag 4.00,0.00",
                          "front up 4.00,0.00"}));
}

TEST_F(Pointer, SameDepthTieGoesToLaterInTreeOrder) {
    Node* a = Box("first", {0, 0, 0});
    Box("second", {0, 0, 0});
    input().PointerDown(Screen(0, 0));
    input().PointerUp(Screen(0, 0));
    engine.Step(0.016f);
    // Moves "first" behind "second" in tree order, so the same press now picks the other box. The
    // order must therefore be looked up per press, not fixed at creation.
    a->SetAsLastSibling();
    input().PointerDown(Screen(0, 0));
    engine.Step(0.016f);
    EXPECT_EQ(g_log, (Log{"second down 0.00,0.00", "second up 0.00,0.00", "first down 0.00,0.00"}));
}

TEST_F(Pointer, InactiveOrDisabledCollidersAreNotHit) {
    Node* top = Box("top", {0, 0, -1});
    Node* mid = Box("mid", {0, 0, -0.5f});
    Box("bottom", {0, 0, 0});
    // Both boxes nearer to the camera are switched off in different ways, and each must be skipped
    // for the press to reach "bottom".
    top->SetActive(false);
    mid->GetComponent<BoxCollider2D>()->SetEnabled(false);
    input().PointerDown(Screen(0.1f, 0.1f));
    engine.Step(0.016f);
    EXPECT_EQ(g_log, (Log{"bottom down 0.10,0.10"}));
    // No release was sent, so the collider is still held as pressed.
    EXPECT_EQ(input().pressedCollider()->node()->name(), "bottom");
}

TEST_F(Pointer, UiClaimsPressFirstAndKeepsTheGesture) {
    FakeUi ui;
    ui.claimBelowY = 500;  // top of the screen is UI
    input().AddInterceptor(&ui);
    Box("plane", {0, 6, 0}, {4, 4});    // covers screen y 160..560
    input().PointerDown(Screen(0, 6));  // screen y 360: UI takes it
    input().PointerMove(Screen(0, 0));
    input().PointerUp(Screen(0, 0));
    // This press also lies on the plane. The UI sees the "down", declines it, and is then left out
    // of the release, so seen ends with "down".
    input().PointerDown(Screen(0, 4.5f));  // screen y 510: UI lets it through
    input().PointerUp(Screen(0, 4.5f));
    engine.Step(0.016f);
    EXPECT_EQ(ui.seen, (std::vector<std::string>{"down", "move", "up", "down"}));
    EXPECT_EQ(g_log, (Log{"plane down 0.00,4.50", "plane up 0.00,4.50"}));
    // The fake lives on this test's stack while the engine belongs to the fixture and outlives it,
    // so it must be unregistered before the scope ends.
    input().RemoveInterceptor(&ui);
}

TEST_F(Pointer, PressOnNothingAndDeletedTargetAreHarmless) {
    Node* n = Box("gone", {0, 0, 0});
    input().PointerDown(Screen(8, 8));  // off every collider
    // The held press hit nothing, so moving it onto the box and releasing there must not start a
    // gesture.
    input().PointerMove(Screen(0, 0));
    input().PointerUp(Screen(0, 0));
    input().PointerDown(Screen(0, 0));
    engine.Step(0.016f);
    Destroy(n);
    engine.Step(0.016f);
    // The pressed collider has been destroyed and a frame has passed. The move and release must
    // find no receiver, yet the release still clears the pressed state.
    input().PointerMove(Screen(1, 1));
    input().PointerUp(Screen(1, 1));
    engine.Step(0.016f);
    EXPECT_EQ(g_log, (Log{"gone down 0.00,0.00"}));
    EXPECT_FALSE(input().isPressed());
}

}  // namespace
