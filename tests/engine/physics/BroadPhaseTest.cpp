// The contact sweep against a brute-force test of every pair, on crowds spread along x and along y.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

// Keeps the set of colliders this node's collider touches, from enter and exit callbacks.
class Touching : public Component {
public:
    // Compared directly with the brute-force result after each step, so a lost enter or exit shows
    // up as a wrong set.
    std::set<Collider2D*> now;
    // An enter for a collider already in the set, and an exit for one that is not in it. Both stay
    // 0 when every contact is reported in pairs.
    int doubleEnters = 0, strayExits = 0;

protected:
    // Trigger and solid contacts feed the same set, because the brute-force check asks only
    // whether shapes overlap and not which kind of callback the pair gets.
    void OnTriggerEnter2D(Collider2D* o) override { Enter(o); }
    void OnTriggerExit2D(Collider2D* o) override { Exit(o); }
    void OnCollisionEnter2D(Collider2D* o) override { Enter(o); }
    void OnCollisionExit2D(Collider2D* o) override { Exit(o); }

private:
    void Enter(Collider2D* o) { doubleEnters += now.insert(o).second ? 0 : 1; }
    void Exit(Collider2D* o) { strayExits += now.erase(o) == 1 ? 0 : 1; }
};

struct Crowd {
    const char* name;
    float width, height;  // area the colliders are spread over
};
// GoogleTest finds this by argument lookup and prints the crowd's name in messages instead of its
// raw bytes.
void PrintTo(const Crowd& c, std::ostream* os) {
    *os << c.name;
}

class BroadPhase : public ::testing::TestWithParam<Crowd> {
protected:
    Engine engine;
};

// Places 80 mixed colliders, then compares each node's set from the callbacks with a direct
// overlap test against all the others, over 40 steps with random moves in between.
TEST_P(BroadPhase, ContactsMatchEveryPairTestedDirectly) {
    const Crowd crowd = GetParam();
    // The fixed seed makes a failing step and node repeatable.
    Random rnd(99);
    std::vector<Node*> nodes;
    std::vector<Collider2D*> colliders;
    for (int i = 0; i < 80; ++i) {
        Node* n = Node::Create("n" + std::to_string(i));
        n->SetPosition({rnd.NextRange(0.0f, crowd.width), rnd.NextRange(0.0f, crowd.height), 0});
        // Only some of the nodes are turned, so the crowd mixes axis-aligned and rotated boxes.
        n->SetLocalRotation(rnd.NextRange(0, 4) == 0 ? rnd.NextRange(0.0f, 90.0f) : 0.0f);
        Collider2D* c;
        if (i % 3 == 0) {
            auto* circle = n->AddComponent<CircleCollider2D>();
            circle->radius = rnd.NextRange(0.2f, 1.0f);
            c = circle;
        } else {
            auto* box = n->AddComponent<BoxCollider2D>();
            box->size = {rnd.NextRange(0.3f, 2.0f), rnd.NextRange(0.3f, 2.0f)};
            c = box;
        }
        // The divisors 3 and 4 mix shape and kind: node 0 is a solid circle, node 3 a trigger
        // circle, node 4 a solid box and node 5 a trigger box.
        c->isTrigger = i % 4 != 0;
        n->AddComponent<Touching>();
        nodes.push_back(n);
        colliders.push_back(c);
    }
    size_t checkedPairs = 0;
    for (int step = 0; step < 40; ++step) {
        // Positions change only after the checks, so the shapes read below are the ones this step
        // worked with.
        engine.Step(0.02f);  // one physics step
        size_t pairs = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            std::set<Collider2D*> want;
            ColliderShape si = colliders[i]->WorldShape();
            // Runs over all j rather than j > i, because each node needs its own full set. Every
            // touching pair is thus counted from both sides, and pairs is halved below.
            for (size_t j = 0; j < nodes.size(); ++j)
                if (j != i && Collider2D::Overlaps(si, colliders[j]->WorldShape())) want.insert(colliders[j]);
            auto* t = nodes[i]->GetComponent<Touching>();
            EXPECT_EQ(t->now, want) << crowd.name << " step " << step << " node " << i;
            EXPECT_EQ(t->doubleEnters, 0);
            EXPECT_EQ(t->strayExits, 0);
            pairs += want.size();
        }
        EXPECT_EQ(engine.physics().contactCount(), pairs / 2) << crowd.name << " step " << step;
        checkedPairs += pairs / 2;
        // Shuffle a third of the crowd a little (new, kept and ended contacts every step).
        for (size_t i = 0; i < nodes.size(); ++i)
            if (rnd.NextRange(0, 3) == 0)
                nodes[i]->SetPosition(nodes[i]->position() +
                                      Vector3{rnd.NextRange(-0.5f, 0.5f), rnd.NextRange(-0.5f, 0.5f), 0});
    }
    // Guards against a crowd that passes because nothing touches: more than 200 over 40 steps
    // means more than 5 contacts per step on average.
    EXPECT_GT(checkedPairs, 200u) << "the crowd should be dense enough to touch";
}

// "wide" and "tall" swap the two axes, so a sweep that sorts along one axis also meets a crowd
// that barely spreads along it. The lambda puts the crowd's name into the test name.
INSTANTIATE_TEST_SUITE_P(Spreads, BroadPhase,
                         ::testing::Values(Crowd{"wide", 40.0f, 4.0f}, Crowd{"tall", 4.0f, 40.0f},
                                           Crowd{"square", 12.0f, 12.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Steps the physics again from its enter callback.
class Restepper : public Component {
public:
    int enters = 0;

protected:
    void OnTriggerEnter2D(Collider2D*) override {
        ++enters;
        // Runs while the outer Step is still handing out callbacks. The enter is counted first, so
        // it stands whatever the nested call does.
        Engine::Get().physics().Step();
    }
};

TEST(BroadPhaseReentry, StepFromAContactCallbackIsRefusedAndTheListsSurvive) {
    Engine engine;
    LogCapture log;
    std::vector<Restepper*> probes;
    for (float x : {0.0f, 0.5f, 1.0f}) {
        Node* n = Node::Create("n");
        n->SetPosition({x, 0, 0});
        n->AddComponent<BoxCollider2D>()->isTrigger = true;
        probes.push_back(n->AddComponent<Restepper>());
    }
    engine.Step(0.02f);
    // All contacts already exist in this second step, so no enter is repeated and the counts below
    // stay at two per probe.
    engine.Step(0.02f);
    EXPECT_EQ(engine.physics().contactCount(), 3u);
    EXPECT_EQ(probes[0]->enters, 2);  // touches both others, once each
    EXPECT_EQ(probes[1]->enters, 2);
    EXPECT_EQ(probes[2]->enters, 2);
    // Three pairs with two sides each give 6 enter callbacks, and each nested Step logs one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics2D::Step"));
}

}  // namespace
