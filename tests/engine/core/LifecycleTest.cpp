#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Singleton.h"

using namespace engine;

namespace {

// Shared by all recorders and across tests, so SetUp clears whatever an earlier test left behind.
std::vector<std::string> g_events;

// Records every hook as "name:Hook"; optional actions run inside Update.
class Recorder : public Component {
public:
    std::function<void(Recorder*)> onUpdate;
    // AddComponent on an active node runs Awake before it returns, so this can only be set in time
    // while waking is held back, as by an AwakeBatch.
    std::function<void(Recorder*)> onAwake;

protected:
    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake(this);
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    FrameHook frameHooks() const override {
        return FrameHook::FixedUpdate | FrameHook::Update | FrameHook::LateUpdate;
    }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Log("Quit"); }

private:
    void Log(const char* hook) { g_events.push_back(node()->name() + ":" + hook); }
};

class Lifecycle : public ::testing::Test {
protected:
    // Physics steps are kept out of the way unless a case asks for them.
    void SetUp() override {
        g_events.clear();
        // With steps of 0.01 seconds, a fixed step of 100 seconds never comes due, so FixedUpdate
        // stays out of the expected lists.
        engine.clock().SetFixedDeltaTime(100.0f);
    }
    // Empties the log as it returns it, so each check sees only the events since the previous
    // Take.
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
    Engine engine;
};

using Events = std::vector<std::string>;

// Awake and OnEnable run inside AddComponent, while Start waits for the next Step and comes before
// that frame's first FixedUpdate.
TEST_F(Lifecycle, HooksRunInOrderAcrossFirstFrames) {
    Node* a = Node::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable"}));
    engine.clock().SetFixedDeltaTime(0.02f);
    // 0.02 s is exactly one physics step.
    engine.Step(0.02f);
    EXPECT_EQ(Take(), (Events{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    engine.Step(0.01f);  // no fixed step is due
    EXPECT_EQ(Take(), (Events{"a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Node* a = Node::Create("a");
    auto* r = a->AddComponent<Recorder>();
    r->onUpdate = [](Recorder* self) {
        // Makes the action run once; otherwise each later frame would create another "b".
        self->onUpdate = nullptr;
        Node::Create("b")->AddComponent<Recorder>();
    };
    engine.Step(0.01f);
    // "b" wakes in the middle of a's Update but gets no LateUpdate in this frame, because it has
    // not started yet.
    EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "b:Awake", "b:OnEnable",
                              "a:LateUpdate"}));
    engine.Step(0.01f);
    // Start runs ahead of every Update in the frame, even though "a" was activated before "b".
    EXPECT_EQ(Take(), (Events{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

// A node is active in the hierarchy only if its ancestors are too, so the child's own flag stays
// true while its hooks wait for the parent.
TEST_F(Lifecycle, InactiveNodeDefersAwakeUntilActivated) {
    Node* parent = Node::Create("p");
    parent->SetActive(false);
    Node* child = Node::Create("c", parent);
    child->AddComponent<Recorder>();
    engine.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Events{"c:OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"c:OnEnable"}));  // Awake and Start are once only
    // This is the first step since Awake, so the Start still owed runs now, despite the disabling
    // in between.
    engine.Step(0.01f);
    EXPECT_EQ(Take(), (Events{"c:Start", "c:Update", "c:LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateButKeepsNodeActive) {
    Node* a = Node::Create("a");
    auto* r = a->AddComponent<Recorder>();
    engine.Step(0.01f);
    // Drops the first frame's events, Start included, so the last check can show that re-enabling
    // does not start the component again.
    Take();
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Events{"a:OnDisable"}));
    engine.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(r->isActiveAndEnabled());
    r->SetEnabled(true);
    engine.Step(0.01f);
    EXPECT_EQ(Take(), (Events{"a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
    Node* a = Node::Create("a");
    Node* child = Node::Create("child", a);
    auto* r = a->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    Ref<Node> ra = a, rchild = child;
    Ref<Recorder> rr = r;
    r->onUpdate = [](Recorder* self) {
        // Only marks the node. Its components stay reachable for the rest of the frame, and
        // removal happens at the end of Step.
        Destroy(self->node());
        EXPECT_TRUE(self->node()->IsDestroying());
        EXPECT_NE(self->node()->GetComponent<Recorder>(), nullptr);  // still there this frame
    };
    engine.Step(0.01f);
    Events ev = Take();
    // Update of the destroyed node's components still runs in the frame; destroy comes last.
    Events tail(ev.end() - 4, ev.end());
    // The whole subtree is disabled before any OnDestroy runs, parent before child in both passes.
    EXPECT_EQ(tail, (Events{"a:OnDisable", "child:OnDisable", "a:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(ra);
    // Destroying the parent takes its child along, so a Ref to the child empties as well.
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(rr);
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 0u);
}

TEST_F(Lifecycle, DestroyingComponentLeavesNode) {
    Node* a = Node::Create("a");
    auto* r = a->AddComponent<Recorder>();
    Ref<Recorder> rr = r;
    Destroy(r);
    Destroy(r);  // a second request is ignored
    // Destruction was requested before the first frame, yet Start, Update and LateUpdate still run
    // once; the two requests give a single OnDisable and OnDestroy.
    engine.Step(0.01f);
    EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnDisable",
                              "a:OnDestroy"}));
    EXPECT_FALSE(rr);
    EXPECT_EQ(a->componentCount(), 0u);
}

TEST_F(Lifecycle, NeverAwakenedComponentGetsNoOnDestroy) {
    Node* a = Node::Create("a");
    // Must come before AddComponent, which would otherwise wake the recorder at once and earn it
    // an OnDestroy.
    a->SetActive(false);
    a->AddComponent<Recorder>();
    Destroy(a);
    engine.Step(0.01f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, AwakeBatchWakesWholeTreeAfterItExists) {
    std::vector<bool> sawChild;
    {
        // Waking is held back until batch is destroyed at the end of this block. Then every Awake
        // runs before the first OnEnable, so root's Awake can already find "kid".
        Engine::AwakeBatch batch(engine);
        Node* root = Node::Create("root");
        auto* r = root->AddComponent<Recorder>();
        r->onAwake = [&](Recorder* self) { sawChild.push_back(self->node()->Find("kid") != nullptr); };
        Node::Create("kid", root)->AddComponent<Recorder>();
        EXPECT_TRUE(g_events.empty());
    }
    EXPECT_EQ(sawChild, std::vector<bool>{true});
    EXPECT_EQ(Take(), (Events{"root:Awake", "kid:Awake", "root:OnEnable", "kid:OnEnable"}));
}

TEST_F(Lifecycle, ApplicationNotificationsReachActiveComponentsOnly) {
    Node::Create("on")->AddComponent<Recorder>();
    Node* off = Node::Create("off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    Take();
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    engine.Quit();
    // The second call sends no further notification, so only one "on:Quit" is expected.
    engine.Quit();
    EXPECT_EQ(Take(), (Events{"on:Pause", "on:Resume", "on:Quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

using Stages = std::vector<std::pair<std::string, LifeStage>>;

// Records the stage a component is in when each lifecycle hook runs, into a list that outlives it.
class StageProbe : public Component {
public:
    Stages* out = nullptr;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (out) out->emplace_back(hook, stage());
    }
};

TEST_F(Lifecycle, StageFollowsEveryTransition) {
    Stages seen;
    Node* n = Node::Create("n");
    n->SetActive(false);
    auto* p = n->AddComponent<StageProbe>();
    p->out = &seen;
    EXPECT_EQ(p->stage(), LifeStage::Attached);
    n->SetActive(true);
    EXPECT_EQ(p->stage(), LifeStage::Enabled);  // Start waits for the next frame
    p->SetEnabled(false);
    EXPECT_EQ(p->stage(), LifeStage::Awake);  // disabled before it ever started
    p->SetEnabled(true);
    engine.Step(0.01f);
    EXPECT_EQ(p->stage(), LifeStage::Started);
    n->SetActive(false);
    EXPECT_EQ(p->stage(), LifeStage::Disabled);
    n->SetActive(true);
    EXPECT_EQ(p->stage(), LifeStage::Started);  // started once only
    Destroy(n);
    EXPECT_EQ(p->stage(), LifeStage::Started);  // destroy waits for the end of the frame
    engine.Step(0.01f);
    EXPECT_EQ(seen, (Stages{{"Awake", LifeStage::Awake},
                            {"OnEnable", LifeStage::Enabled},
                            {"OnDisable", LifeStage::Awake},
                            {"OnEnable", LifeStage::Enabled},
                            {"Start", LifeStage::Started},
                            {"OnDisable", LifeStage::Disabled},
                            {"OnEnable", LifeStage::Started},
                            {"OnDisable", LifeStage::Disabled},
                            {"OnDestroy", LifeStage::Destroyed}}));
}

TEST_F(Lifecycle, BatchedComponentWaitsForTheBatchEvenWhenItsNodeToggles) {
    Stages seen;
    StageProbe* p = nullptr;
    {
        Engine::AwakeBatch batch(engine);
        Node* n = Node::Create("n");
        p = n->AddComponent<StageProbe>();
        p->out = &seen;
        EXPECT_EQ(p->stage(), LifeStage::Batched);
        n->SetActive(false);
        n->SetActive(true);
        EXPECT_EQ(p->stage(), LifeStage::Batched);
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(p->stage(), LifeStage::Enabled);
    EXPECT_EQ(seen, (Stages{{"Awake", LifeStage::Awake}, {"OnEnable", LifeStage::Enabled}}));
    p->out = nullptr;  // the engine outlives `seen`
}

TEST(EngineLoop, RunStopsWhenSourceEndsAndCountsFrames) {
    Engine engine;
    // Five frames at 50 per second last 0.02 seconds each, which gives the 0.1 seconds checked
    // below.
    HeadlessFrameSource source(5, 50.0f);
    EXPECT_EQ(engine.Run(source), 5);
    EXPECT_EQ(engine.clock().frameCount(), 5);
    EXPECT_NEAR(engine.clock().time(), 0.1f, 1e-6);
    EXPECT_TRUE(engine.quitRequested());
}

TEST(EngineLoop, FrameHooksRunAtTheirPhaseAndCanBeRemoved) {
    Engine engine;
    std::vector<std::string> seen;
    bool added = false;
    // The returned id is what RemoveFrameHook needs to drop the hook later.
    int end = engine.AddFrameHook(FramePhase::EndOfFrame, [&] { seen.push_back("end"); });
    engine.AddFrameHook(FramePhase::BeginFrame, [&] {
        seen.push_back("begin");
        // Added during a frame: first runs in the next one.
        if (!added) engine.AddFrameHook(FramePhase::Render, [&] { seen.push_back("late-render"); });
        added = true;
    });
    // Render comes after BeginFrame, but the hook added there still does not run in this frame.
    engine.Step(0.01f);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end"}));
    seen.clear();
    engine.RemoveFrameHook(end);
    engine.Step(0.01f);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "late-render"}));
}

class Boss : public Singleton<Boss> {};

// Ins points to the newest instance. Destroying an older one leaves it alone, and destroying the
// current one sets it to null instead of going back to an earlier instance.
TEST(SingletonBase, InsFollowsCreationAndSameObjectDestruction) {
    Engine engine;
    EXPECT_EQ(Boss::Ins, nullptr);
    Node* n1 = Node::Create("b1");
    Boss* first = n1->AddComponent<Boss>();
    EXPECT_EQ(Boss::Ins, first);
    Boss* second = Node::Create("b2")->AddComponent<Boss>();
    EXPECT_EQ(Boss::Ins, second);
    Destroy(n1);  // not the current instance: Ins stays
    engine.Step(0.01f);
    EXPECT_EQ(Boss::Ins, second);
    Destroy(second);
    engine.Step(0.01f);
    EXPECT_EQ(Boss::Ins, nullptr);
}

// No Step runs here: leaving the block destroys the engine, and that alone must clear the static
// pointer.
TEST(SingletonBase, EngineTeardownClearsIns) {
    {
        Engine engine;
        Node::Create("b")->AddComponent<Boss>();
        EXPECT_NE(Boss::Ins, nullptr);
    }
    EXPECT_EQ(Boss::Ins, nullptr);
}

}  // namespace
