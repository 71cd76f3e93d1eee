// Per-frame hooks reach exactly the components whose class declares them in frameHooks(), however
// the declaration and the override are inherited, in activation order across classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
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
    FrameHook frameHooks() const override { return FrameHook::Update; }
    void Update() override { g_log.push_back(id + ".U"); }
};
// Inherits OnlyUpdate's Update and adds LateUpdate.
class InheritsAndAddsLate : public OnlyUpdate {
protected:
    FrameHook frameHooks() const override { return OnlyUpdate::frameHooks() | FrameHook::LateUpdate; }
    void LateUpdate() override { g_log.push_back(id + ".L"); }
};
// FixedUpdate, and an Update that chains to the empty base one.
class FixedAndChained : public Tagged {
protected:
    FrameHook frameHooks() const override { return FrameHook::FixedUpdate | FrameHook::Update; }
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
    FrameHook frameHooks() const override { return FrameHook::LateUpdate; }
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

// Overrides Update without declaring frameHooks(): AddComponent<Undeclared> does not compile.
class Undeclared : public Tagged {
protected:
    void Update() override { g_log.push_back(id + ".U"); }
};
// Adds LateUpdate below a base's declaration without renewing it: does not compile either.
class StaleDeclaration : public OnlyUpdate {
protected:
    void LateUpdate() override { g_log.push_back(id + ".L"); }
};
// Declares Update and LateUpdate but keeps the empty base LateUpdate.
class DeclaresMore : public Tagged {
protected:
    FrameHook frameHooks() const override { return FrameHook::Update | FrameHook::LateUpdate; }
    void Update() override { g_log.push_back(id + ".U"); }
};
// Declares frameHooks() but leaves out its LateUpdate: compiles, and attaching it is an error line.
class NamesTooFew : public Tagged {
protected:
    FrameHook frameHooks() const override { return FrameHook::Update; }
    void Update() override { g_log.push_back(id + ".U"); }
    void LateUpdate() override { g_log.push_back(id + ".L"); }
};

template <class T>
constexpr bool Declared = detail::FrameHooksDeclared<T>();
template <class T>
constexpr int Overridden = static_cast<int>(detail::OverriddenFrameHooks<T>());

static_assert(Declared<OnlyUpdate> && Overridden<OnlyUpdate> == 2);
static_assert(Declared<InheritsAndAddsLate> && Overridden<InheritsAndAddsLate> == 6);
static_assert(Declared<FixedAndChained> && Overridden<FixedAndChained> == 3);
static_assert(Declared<Quiet> && Overridden<Quiet> == 0);
static_assert(Declared<SecondBase> && Overridden<SecondBase> == 4);
static_assert(Declared<DeclaresMore> && Overridden<DeclaresMore> == 2);
static_assert(Declared<NamesTooFew> && Overridden<NamesTooFew> == 6);
static_assert(!Declared<Undeclared> && Overridden<Undeclared> == 2);
static_assert(!Declared<StaleDeclaration> && Overridden<StaleDeclaration> == 6);

TEST_F(FramePhases, OnlyDeclaredHooksAreCalledAndAnUnnamedOverrideIsAnError) {
    LogCapture capture;
    Add<NamesTooFew>("n");
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'n'"));
    Add<DeclaresMore>("m");
    Add<OnlyUpdate>("a");
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    engine.Step(0.02f);
    EXPECT_EQ(g_log, (Log{"n.U", "m.U", "a.U"}));
}

TEST(FrameHookSet, CombinesAndTestsBits) {
    constexpr FrameHook both = FrameHook::Update | FrameHook::LateUpdate;
    struct Case {
        FrameHook set, hook;
        bool has;
    };
    for (const Case& c :
         {Case{both, FrameHook::Update, true}, Case{both, FrameHook::LateUpdate, true},
          Case{both, FrameHook::FixedUpdate, false}, Case{FrameHook::None, FrameHook::Update, false},
          Case{both, both, true}, Case{FrameHook::Update, both, false}})
        EXPECT_EQ(Has(c.set, c.hook), c.has) << static_cast<int>(c.set) << " " << static_cast<int>(c.hook);
}

// Enables its partner from Update: the partner's first Start and Update come in the next frame.
class Enabler : public Tagged {
public:
    Component* partner = nullptr;

protected:
    FrameHook frameHooks() const override { return FrameHook::Update; }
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
