#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

// Global because components have no link to the fixture; SetUp clears it so that events do not
// carry over between tests.
std::vector<std::string> g_events;

class Tracked : public Component {
protected:
    void Awake() override { g_events.push_back("awake " + node()->name()); }
    void OnDestroy() override { g_events.push_back("destroy " + node()->name()); }
};

// Loads itself on its first Update.
class Loader : public Component {
public:
    std::string target;

protected:
    FrameHook frameHooks() const override { return FrameHook::Update; }
    void Update() override {
        if (target.empty()) return;
        Engine::Get().scenes().LoadScene(target);
        target.clear();
        g_events.push_back("after load call " + Engine::Get().scenes().activeScene().name());
    }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        for (const char* name : {"Splash", "Home"})
            engine.scenes().Register(
                name, [name](Scene&) { Node::Create(std::string(name) + "Root")->AddComponent<Tracked>(); });
    }
    // Hands over the events so far and leaves the log empty, so the next check sees only what
    // follows.
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
    Engine engine;
};

using Events = std::vector<std::string>;

TEST_F(Scenes, LoadReplacesActiveSceneAndKeepsPersistentObjects) {
    ASSERT_TRUE(engine.scenes().LoadScene("Splash"));
    Node* client = Node::Create("Client");
    client->AddComponent<Tracked>();
    engine.scenes().DontDestroyOnLoad(client);
    Take();
    ASSERT_TRUE(engine.scenes().LoadScene("Home"));
    // The old scene is torn down before the new one is built. Client has a Tracked component too,
    // so its absence here shows it was neither destroyed nor awakened again.
    EXPECT_EQ(Take(), (Events{"destroy SplashRoot", "awake HomeRoot"}));
    EXPECT_EQ(engine.scenes().activeScene().name(), "Home");
    EXPECT_NE(engine.scenes().Find("Client"), nullptr);
    EXPECT_NE(engine.scenes().Find("HomeRoot"), nullptr);
    EXPECT_EQ(engine.scenes().Find("SplashRoot"), nullptr);
}

TEST_F(Scenes, LoadDuringFrameWaitsForFrameEnd) {
    engine.scenes().LoadScene("Splash");
    Node::Create("loader")->AddComponent<Loader>()->target = "Home";
    Take();
    engine.Step(0.01f);
    // The first entry still names Splash, which proves the swap had not happened when LoadScene
    // returned. The loader node has no Tracked component and so adds no destroy entry.
    EXPECT_EQ(Take(), (Events{"after load call Splash", "destroy SplashRoot", "awake HomeRoot"}));
}

TEST_F(Scenes, AsyncLoadCompletesAtEndOfNextFrame) {
    engine.scenes().LoadScene("Splash");
    Take();
    auto op = engine.scenes().LoadSceneAsync("Home");
    bool called = false;
    op->OnCompleted([&] { called = true; });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    engine.Step(0.01f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Home");
    bool late = false;
    op->OnCompleted([&] { late = true; });  // already done: runs at once
    EXPECT_TRUE(late);
}

TEST_F(Scenes, UnknownSceneLogsAndChangesNothing) {
    LogCapture log;
    engine.scenes().LoadScene("Splash");
    EXPECT_FALSE(engine.scenes().LoadScene("Nope"));
    auto op = engine.scenes().LoadSceneAsync("Nope");
    engine.Step(0.01f);
    // A failed async load still returns an operation, but it stays unfinished; code waiting on
    // isDone alone would wait forever.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes().activeScene().name(), "Splash");
    // One error from each of the two failed calls.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
