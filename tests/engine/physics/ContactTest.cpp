/*
 * Checks the contact callbacks that physics steps deliver, and the shape overlap test behind them.
 * The fixture builds tagged boxes, and a Probe on one side of a contact records each callback as a
 * short string. Tests move, disable or destroy nodes between steps and compare the whole list, so
 * both the number and the order of callbacks count. The last two tests query shapes directly,
 * without relying on callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

// Counts contact callbacks by the other collider's node tag.
class Probe : public Component {
public:
    // Entries are a prefix and the other side's tag: "t" for trigger and "c" for collision
    // callbacks, as in "tenter Plane" or "cexit EnemyWall".
    std::vector<std::string> events;

protected:
    // Trigger stays are not recorded, so a trigger contact shows up as its enter and exit only.
    void OnTriggerEnter2D(Collider2D* o) override { events.push_back("tenter " + o->tag()); }
    void OnTriggerExit2D(Collider2D* o) override { events.push_back("texit " + o->tag()); }
    void OnCollisionEnter2D(Collider2D* o) override { events.push_back("center " + o->tag()); }
    void OnCollisionStay2D(Collider2D* o) override { events.push_back("cstay " + o->tag()); }
    void OnCollisionExit2D(Collider2D* o) override { events.push_back("cexit " + o->tag()); }
};

using Events = std::vector<std::string>;

class Contacts : public ::testing::Test {
protected:
    // One physics step per Step(0.02).
    void PhysicsStep() { engine.Step(0.02f); }
    // The tag doubles as the node name. It must be set, since it is what a Probe on the other side
    // writes down.
    Node* MakeBox(const char* tag, Vector3 pos, Vector2 size, bool trigger) {
        Node* n = Node::Create(tag);
        n->SetTag(tag);
        n->SetPosition(pos);
        auto* c = n->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return n;
    }
    Engine engine;
};

TEST_F(Contacts, TriggerEnterAndExitOncePerCrossing) {
    Node* goal = MakeBox("FinishGoal", {0, 0, 0}, {0.2f, 4}, true);
    Node* plane = Node::Create("plane");
    plane->SetTag("Plane");
    // This circle is solid and the goal is a trigger. The expected list holds trigger events only,
    // so one trigger in a pair is enough to make it a trigger contact.
    plane->AddComponent<CircleCollider2D>()->radius = 0.25f;
    plane->AddComponent<BoxCollider2D>()->isTrigger = true;  // a second collider on the same node
    Probe* probe = plane->AddComponent<Probe>();
    Probe* goalProbe = goal->AddComponent<Probe>();
    // Two laps past the goal line, 0.1 units per physics step.
    for (int lap = 0; lap < 2; ++lap)
        for (float x = -2.0f; x <= 2.0f; x += 0.1f) {
            // The goal spans x -0.1 to 0.1, so the circle of radius 0.25 touches it while x is
            // within 0.35 of 0, several steps in a row. Between laps the plane jumps from 2 back
            // to -2 in one step, which must not count as a crossing.
            plane->SetPosition({x, 0.5f, 0});
            PhysicsStep();
        }
    // Two colliders of the plane each cross once per lap.
    EXPECT_EQ(probe->events,
              (Events{"tenter FinishGoal", "tenter FinishGoal", "texit FinishGoal", "texit FinishGoal",
                      "tenter FinishGoal", "tenter FinishGoal", "texit FinishGoal", "texit FinishGoal"}));
    // The goal has one collider but hears about each of the plane's two: 2 colliders * 2 events *
    // 2 laps = 8.
    EXPECT_EQ(goalProbe->events.size(), 8u);
    EXPECT_EQ(goalProbe->events.front(), "tenter Plane");
}

TEST_F(Contacts, SolidPairsStayEveryStepAndExitOnce) {
    Node* a = MakeBox("Enemy", {0, 0, 0}, {1, 1}, false);
    // Centres 0.9 apart with widths of 1 overlap by 0.1. The wall needs no probe, as one side's
    // view is enough here.
    MakeBox("EnemyWall", {0.9f, 0, 0}, {1, 1}, false);
    Probe* probe = a->AddComponent<Probe>();
    PhysicsStep();
    PhysicsStep();
    // Together with the second step above this makes three stays: stay is reported per physics
    // step, not per frame.
    engine.Step(0.04f);  // two steps in one frame
    a->SetPosition({-5, 0, 0});
    PhysicsStep();
    // One more step after the separation shows that the exit is not repeated.
    PhysicsStep();
    EXPECT_EQ(probe->events, (Events{"center EnemyWall", "cstay EnemyWall", "cstay EnemyWall",
                                     "cstay EnemyWall", "cexit EnemyWall"}));
}

// Contacts is already a Test, so only the parameter interface is added. The int selects the branch
// of the switch below.
class ContactEnders : public Contacts, public ::testing::WithParamInterface<int> {};

// Disabling the collider, deactivating its node or destroying the other side ends the crossing.
TEST_P(ContactEnders, EndingAContactReportsExitToTheSurvivor) {
    Node* box = MakeBox("Box", {0, 0, 0}, {1, 1}, true);
    Node* other = MakeBox("Plane", {0.2f, 0, 0}, {1, 1}, false);
    // The probe sits on "Box". In cases 0 and 1 the other side drops out; in case 2 the probe's
    // own collider is disabled, and its still active node must hear the exit all the same.
    Probe* probe = box->AddComponent<Probe>();
    PhysicsStep();
    switch (GetParam()) {
        case 0:
            other->GetComponent<BoxCollider2D>()->SetEnabled(false);
            break;
        case 1:
            other->SetActive(false);
            break;
        case 2:
            box->GetComponent<BoxCollider2D>()->SetEnabled(false);
            break;
    }
    PhysicsStep();
    // A second step after the ending proves that the exit comes once and not with every step.
    PhysicsStep();
    EXPECT_EQ(probe->events, (Events{"tenter Plane", "texit Plane"}));
    EXPECT_EQ(engine.physics().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, ContactEnders, ::testing::Values(0, 1, 2));

// Unlike disabling, destruction ends the contact silently: the list holds the enter and no exit,
// so no callback is handed a collider that is gone.
TEST_F(Contacts, DestroyedColliderEndsContactWithoutDanglingCallbacks) {
    Node* box = MakeBox("Box", {0, 0, 0}, {1, 1}, true);
    Node* other = MakeBox("Plane", {0.2f, 0, 0}, {1, 1}, false);
    Probe* probe = box->AddComponent<Probe>();
    PhysicsStep();
    Destroy(other);
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(probe->events, (Events{"tenter Plane"}));
    EXPECT_EQ(engine.physics().contactCount(), 0u);
}

// Describes shape B only, as A stays a unit box at the origin. The rotation is in degrees, and
// circleB picks a circle of radius 0.45 instead of a box.
struct OverlapCase {
    const char* name;
    Vector3 posB;
    float rotB;
    bool circleB;
    bool overlaps;
};

// Boxes touch up to a centre distance of 0.5 + 0.5 = 1, edges included. Turned by 45 degrees B
// reaches 0.5 + 0.707 = 1.207, so 1.15 overlaps and 1.25 does not. The circle near the corner
// would overlap if it were treated as its bounding square, since 0.85 - 0.45 = 0.4 is less than
// 0.5.
TEST_F(Contacts, ShapeOverlapTable) {
    // A is a unit box at the origin.
    const OverlapCase cases[] = {
        {"apart", {1.2f, 0, 0}, 0, false, false},
        {"touching edges", {1.0f, 0, 0}, 0, false, true},
        {"rotated corner reaches", {1.15f, 0, 0}, 45, false, true},  // half-diagonal 0.707
        {"rotated corner short", {1.25f, 0, 0}, 45, false, false},
        {"circle near corner misses", {0.85f, 0.85f, 0}, 0, true, false},  // corner distance 0.495 > 0.45
        {"circle on side", {0.9f, 0, 0}, 0, true, true},
        {"depth does not separate", {0.5f, 0, 7}, 0, false, true},
    };
    Node* a = MakeBox("A", {0, 0, 0}, {1, 1}, true);
    for (const OverlapCase& c : cases) {
        Node* b = Node::Create("B");
        b->SetPosition(c.posB);
        b->SetLocalRotation(c.rotB);
        Collider2D* cb;
        if (c.circleB) {
            auto* circle = b->AddComponent<CircleCollider2D>();
            circle->radius = 0.45f;
            cb = circle;
        } else {
            cb = b->AddComponent<BoxCollider2D>();
        }
        EXPECT_EQ(Collider2D::Overlaps(a->GetComponent<BoxCollider2D>()->WorldShape(), cb->WorldShape()),
                  c.overlaps)
            << c.name;
        // The cases share one engine, so each B is destroyed and a short frame is run before the
        // next one is created.
        Destroy(b);
        engine.Step(0.001f);
    }
}

TEST_F(Contacts, ScaledAndParentedShapes) {
    Node* parent = Node::Create("p");
    // The parent's scale must reach the child's position, the circle's radius and its offset, so
    // each of them doubles in world units.
    parent->SetLocalScale(Vector3{2, 2, 1});
    parent->SetPosition({10, 0, 0});
    Node* child = Node::Create("c", parent);
    child->SetLocalPosition({1, 0, 0});  // world (12, 0)
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->radius = 0.5f;       // world radius 1
    circle->offset = {0.5f, 0};  // world centre (13, 0)
    // The circle spans world x 12 to 14. If the offset were ignored it would span 11 to 13, and
    // the point at 11.9 would wrongly count as inside.
    EXPECT_TRUE(circle->OverlapPoint({13.9f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({14.1f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({11.9f, 0}));
}

}  // namespace
