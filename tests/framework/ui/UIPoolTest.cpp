/*
 * Tests the pool behind Spawn and Despawn: kept instances are hidden and handed out again for the
 * same template, destroyed ones are replaced, and Clean drops the records. Events() lists the
 * callbacks the instances received, so it is cleared just before the step under test. Destruction
 * is checked through an engine::Ref after a frame has run.
 */
#include <gtest/gtest.h>

#include "tests/framework/ui/UITestSupport.h"

using namespace uitest;

namespace {

using Pool = UIFixture;

TEST_F(Pool, DespawnWithoutDestroyIsReusedAndSpawnedAgain) {
    struct Case {
        bool destroy;
        bool sameInstance;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.destroy ? "destroy" : "keep");
        // Drops the instance the previous pass left, so that the counts at the end start from
        // nothing.
        mod->Clean(true);
        Frame();
        engine::Node* first = mod->Spawn(Tpl("A"));
        engine::Ref<engine::Node> firstRef(first);
        Events().clear();
        mod->Despawn(first, c.destroy);
        // The callback comes within the call and is the same whether the instance is kept or
        // destroyed.
        EXPECT_EQ(Events(), (std::vector<std::string>{"A.Despawn"}));
        Frame();
        EXPECT_EQ(bool(firstRef), !c.destroy);
        if (!c.destroy) {
            EXPECT_FALSE(first->activeSelf());
            EXPECT_EQ(first->parent(), canvas);
        }
        Events().clear();
        engine::Node* second = mod->Spawn(Tpl("A"));
        // Compares with the Ref and not with `first`: a new node could be given the address of the
        // destroyed one, while the Ref is empty by then.
        EXPECT_EQ(second == firstRef.Get(), c.sameInstance);
        EXPECT_TRUE(second->activeSelf());
        EXPECT_EQ(Events(), (std::vector<std::string>{"A.Spawned"}));
        EXPECT_EQ(mod->ListOf(Tpl("A"))->SpawnedCount(), 1u);
        EXPECT_EQ(mod->ListOf(Tpl("A"))->DespawnedCount(), 0u);
    }
}

TEST_F(Pool, HiddenInstancesAreHandedOutOldestFirstAndPerTemplate) {
    engine::Node* a1 = mod->Spawn(Tpl("A"));
    engine::Node* a2 = mod->Spawn(Tpl("A"));
    engine::Node* b1 = mod->Spawn(Tpl("B"));
    // The order of despawning counts, not that of spawning: a2 went back before a1 and is handed
    // out first. b1 went back in between and must not turn up for template A.
    mod->Despawn(a2, false);
    mod->Despawn(b1, false);
    mod->Despawn(a1, false);
    EXPECT_EQ(mod->Spawn(Tpl("A")), a2);
    EXPECT_EQ(mod->Spawn(Tpl("A")), a1);
    EXPECT_EQ(mod->Spawn(Tpl("B")), b1);
    engine::Node* fresh = mod->Spawn(Tpl("A"));
    EXPECT_NE(fresh, a1);
    EXPECT_NE(fresh, a2);
    EXPECT_EQ(mod->ListOf(Tpl("A"))->SpawnedCount(), 3u);
}

TEST_F(Pool, AnInstanceDestroyedBehindThePoolsBackIsSkippedWithTheErrorLine) {
    engine::Node* a1 = mod->Spawn(Tpl("A"));
    engine::Node* a2 = mod->Spawn(Tpl("A"));
    mod->Despawn(a1, false);
    mod->Despawn(a2, false);
    // a1 was hidden first and would be next in line. The pool has to drop it, log one error and go
    // on to a2 in the same Spawn.
    engine::Destroy(a1);
    Frame();
    engine::LogCapture log;
    EXPECT_EQ(mod->Spawn(Tpl("A")), a2);
    // An assertion that stops the test, because the next line indexes the first entry.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].text, "生成物体:A时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    // With nothing left to reuse a new instance is built, without further errors.
    engine::Node* fresh = mod->Spawn(Tpl("A"));
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(Pool, DespawnIgnoresMissingAndForeignInstances) {
    engine::Node* mine = mod->Spawn(Tpl("A"));
    engine::Node* foreign = engine::Node::Create("Foreign", canvas);
    Events().clear();
    engine::LogCapture log;
    mod->Despawn(nullptr, true);
    mod->Despawn(foreign, true);
    mod->Despawn(mine, false);
    // Asks for destruction, but the pool no longer counts the instance as spawned, so the call
    // does nothing and the hidden count stays 1.
    mod->Despawn(mine, true);  // already back in the pool: not held any more
    Frame();
    EXPECT_EQ(Events(), (std::vector<std::string>{"A.Despawn"}));
    EXPECT_TRUE(foreign->activeSelf());
    EXPECT_FALSE(foreign->IsDestroying());
    EXPECT_EQ(mod->ListOf(Tpl("A"))->DespawnedCount(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pool, CleanForgetsEverythingWithoutCallbacks) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "keep");
        engine::Ref<engine::Node> used = mod->Spawn(Tpl("A"));
        engine::Ref<engine::Node> hidden = mod->Spawn(Tpl("A"));
        mod->Despawn(hidden.Get(), false);
        Events().clear();
        // Covers a spawned and a hidden instance together. With false both objects live on but the
        // pool no longer knows them, so the test has to destroy them itself.
        mod->Clean(destroy);
        Frame();
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(mod->ListOf(Tpl("A")), nullptr);
        EXPECT_EQ(bool(used), !destroy);
        EXPECT_EQ(bool(hidden), !destroy);
        if (used) {
            EXPECT_FALSE(mod->Holds(used.Get()));
        }
        if (used) engine::Destroy(used.Get());
        if (hidden) engine::Destroy(hidden.Get());
        Frame();
    }
}

TEST_F(Pool, CleanLeavesThePagesAsTheyAre) {
    mod->Overlay({Tpl("A")});
    // Pages keep their own record of instances, so the group stays. The instance is merely unknown
    // to the pool from now on.
    mod->Clean(false);
    EXPECT_EQ(mod->Pages().size(), 1u);
    // The group's instance is no longer the pool's: going back sends close but despawns nothing.
    Events().clear();
    mod->Back(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A.Close"}));
}

}  // namespace
