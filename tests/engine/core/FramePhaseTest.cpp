// Per-frame hooks reach exactly the components whose class overrides them, however the override is
// inherited, in activation order across classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

class Tagged : public Component {
public:
    std::string id;
};

// Only Update.
class OnlyUpdate : public Tagged {
protected:
    void Update() override { g_log.push_back(id + ".U"); }
};
// Inherits OnlyUpdate's Update and adds LateUpdate.
class InheritsAndAddsLate : public OnlyUpdate {
protected:
    void LateUpdate() override { g_log.push_back(id + ".L"); }
};
// FixedUpdate, and an Update that chains to the empty base one.
class FixedAndChained : public Tagged {
protected:
    void FixedUpdate() override { g_log.push_back(id + ".F"); }
    void Update() override {
        Component::Update();
        g_log.push_back(id + ".U");
    }
};
// Overrides nothing per frame.
class Quiet : public Tagged {};

// Component as the second base: the override sits behind a this-adjusting entry.
struct Mixin {
    virtual ~Mixin() = default;
    int weight = 1;
};
class SecondBase : public Mixin, public Tagged {
protected:
    void LateUpdate() override { g_log.push_back(id + ".L"); }
};

using Log = std::vector<std::string>;

class FramePhases : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    template <class T>
    T* Add(const char* id) {
        T* c = Node::Create(id)->AddComponent<T>();
        c->id = id;
        return c;
    }
    Engine engine;
};

TEST_F(FramePhases, EachHookReachesItsOverridersInActivationOrder) {
    Add<OnlyUpdate>("a");
    Add<Quiet>("q");
    auto* b = Add<InheritsAndAddsLate>("b");
    Add<FixedAndChained>("c");
    Add<SecondBase>("d");
    engine.Step(0.02f);  // one fixed step
    EXPECT_EQ(g_log, (Log{"c.F", "a.U", "b.U", "c.U", "b.L", "d.L"}));

    // Re-enabled components go to the end of every list they are in.
    g_log.clear();
    b->SetEnabled(false);
    b->SetEnabled(true);
    engine.Step(0.04f);  // two fixed steps
    EXPECT_EQ(g_log, (Log{"c.F", "c.F", "a.U", "c.U", "b.U", "d.L", "b.L"}));

    // Disabled and deactivated components drop out of every list; the lists are compacted.
    g_log.clear();
    b->SetEnabled(false);
    engine.scenes().activeScene().Find("c")->SetActive(false);
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(g_log, (Log{"a.U", "d.L", "a.U", "d.L"}));
}

// Enables its partner from Update: the partner's first Start and Update come in the next frame.
class Enabler : public Tagged {
public:
    Component* partner = nullptr;

protected:
    void Update() override {
        g_log.push_back(id + ".U");
        if (partner && !partner->enabled()) partner->SetEnabled(true);
    }
};

TEST_F(FramePhases, ComponentEnabledDuringUpdateWaitsForTheNextFrame) {
    auto* later = Add<InheritsAndAddsLate>("x");
    later->SetEnabled(false);
    auto* e = Add<Enabler>("e");
    e->partner = later;
    engine.Step(0.01f);
    EXPECT_EQ(g_log, (Log{"e.U"}));
    g_log.clear();
    engine.Step(0.01f);
    EXPECT_EQ(g_log, (Log{"e.U", "x.U", "x.L"}));
}

}  // namespace
