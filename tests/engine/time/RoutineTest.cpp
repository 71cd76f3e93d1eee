/*
 * Drives coroutine routines and timers by stepping an engine by hand, so elapsed time is set by
 * the test and not by a real clock. A Runner component supplies the coroutines and records what
 * they did; the fixture gives a test its own engine, node and Runner. Starting a routine runs it
 * at once up to its first wait, and later engine steps resume it. The tests then cover how waits
 * measure time, how nested routines resume, and how stopping, deactivating or destroying the owner
 * ends routines and timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Timer.h"

using namespace engine;

namespace {

// Runs test routines and records when each step happens (in game time).
class Runner : public Component {
public:
    std::vector<std::string> log;
    std::vector<float> stamps;

    // Stamps the game time after each wait, so a test can see in which frame the wait ended.
    Routine Ticks(float every, int count) {
        for (int i = 0; i < count; ++i) {
            co_await WaitForSeconds(every);
            stamps.push_back(Now());
        }
    }
    // Same as Ticks but on unscaled time, both for the wait and for the stamp.
    Routine RealTicks(float every, int count) {
        for (int i = 0; i < count; ++i) {
            co_await WaitForSecondsRealtime(every);
            stamps.push_back(engine::Engine::Get().clock().unscaledTime());
        }
    }
    Routine Frames() {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame " + std::to_string(engine::Engine::Get().clock().frameCount()));
    }
    Routine Child() {
        log.push_back("child in");
        co_await WaitForSeconds(0.1f);
        log.push_back("child out");
    }
    Routine Parent() {
        log.push_back("parent in");
        // Awaiting another routine suspends this one until the child has run to its end, including
        // the child's own waits.
        co_await Child();
        log.push_back("parent out");
    }
    Routine Physics() {
        co_await WaitForFixedUpdate();
        // The number logged is the frame count, not a count of physics steps.
        log.push_back("after step " + std::to_string(engine::Engine::Get().clock().frameCount()));
    }
    Routine Until(bool* flag) {
        // The condition reads through the pointer on each check, so the flag must outlive the
        // wait.
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("flag");
    }
    Routine Guarded(int* alive) {
        // The guard's destructor shows the frame was destroyed, not leaked.
        struct Guard {
            int* n;
            ~Guard() { --*n; }
        } g{alive};
        // Counted up after the guard exists, so each increment is matched by the decrement in its
        // destructor when the frame goes away.
        ++*alive;
        co_await WaitForSeconds(10.0f);
        log.push_back("should not run");
    }
    Routine SelfStop() {
        co_await WaitForSeconds(0.1f);
        node()->SetActive(false);  // stops this very routine while it runs
        log.push_back("after deactivate");
        co_await WaitForSeconds(0.1f);
        log.push_back("should not run");
    }

private:
    static float Now() { return engine::Engine::Get().clock().time(); }
};

class Routines : public ::testing::Test {
protected:
    // Members are built in this order: the engine comes before the node, and the node before the
    // component added to it. Variables local to a test are gone before any of these.
    Engine engine;
    Node* node = Node::Create("n");
    Runner* runner = node->AddComponent<Runner>();
};

// Frames of uneven length: waits end on the first frame at or past the ideal time, and overrun
// is carried so the ideal times stay multiples of the period.
TEST_F(Routines, SecondsWaitCarriesOverrun) {
    runner->StartRoutine(runner->Ticks(0.5f, 3));
    for (int i = 0; i < 10; ++i) engine.Step(0.3f);  // frame ends at 0.3, 0.6, 0.9, 1.2, 1.5 ...
    // Ideal ends 0.5, 1.0, 1.5 -> observed at frames ending 0.6, 1.2, 1.5.
    ASSERT_EQ(runner->stamps.size(), 3u);
    EXPECT_NEAR(runner->stamps[0], 0.6f, 1e-5);
    EXPECT_NEAR(runner->stamps[1], 1.2f, 1e-5);
    // This stamp proves the carry. Without it the third wait would start at 1.2, be due at 1.7 and
    // end in the frame at 1.8.
    EXPECT_NEAR(runner->stamps[2], 1.5f, 1e-5);
}

struct ScaleCase {
    float timeScale;
    // A scale of 0.5 gives 0.05 s of game time per frame, hence 20 frames; -1 means the wait does
    // not end, as with scale 0.
    int framesForScaled;  // 0.1 s frames until a 1 s scaled wait ends
};

class TimeScaleCases : public Routines, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleCases, ScaleSlowsGameWaitsButNotRealWaits) {
    engine.clock().SetTimeScale(GetParam().timeScale);
    // A second Runner keeps the real-time stamps apart, since both coroutines write to the stamps
    // of their own component.
    Runner* real = Node::Create("r")->AddComponent<Runner>();
    runner->StartRoutine(runner->Ticks(1.0f, 1));
    real->StartRoutine(real->RealTicks(1.0f, 1));
    int scaledDone = -1, realDone = -1;
    // Forty frames are twice the longest expected wait, so a result of -1 is not just a loop that
    // ended too early.
    for (int f = 1; f <= 40; ++f) {
        engine.Step(0.1f);
        // Records the first frame with a stamp; the negative check keeps later frames from
        // overwriting it.
        if (scaledDone < 0 && !runner->stamps.empty()) scaledDone = f;
        if (realDone < 0 && !real->stamps.empty()) realDone = f;
    }
    EXPECT_EQ(scaledDone, GetParam().framesForScaled);
    EXPECT_EQ(realDone, 10);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleCases,
                         ::testing::Values(ScaleCase{1.0f, 10}, ScaleCase{0.5f, 20}, ScaleCase{2.0f, 5},
                                           ScaleCase{0.0f, -1}));

TEST_F(Routines, NextFrameResumesInTheFollowingFrameOnly) {
    // Makes the routine start in frame 1, so resuming in the following frame logs "frame 2".
    engine.Step(0.01f);
    runner->StartRoutine(runner->Frames());
    // The first part has already run inside StartRoutine, before another step.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"}));
    engine.Step(0.01f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "frame 2"}));
}

TEST_F(Routines, AwaitedChildRunsToItsEndBeforeParentGoesOn) {
    RoutineHandle h = runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent in", "child in"}));
    engine.Step(0.05f);
    EXPECT_TRUE(h.IsRunning());
    engine.Step(0.05f);
    // The child's wait ends at 0.1 s, and the parent goes on within the same step instead of
    // losing a frame.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, FixedUpdateWaitResumesAfterPhysicsStep) {
    runner->StartRoutine(runner->Physics());
    engine.Step(0.01f);  // no step due yet
    EXPECT_TRUE(runner->log.empty());
    engine.Step(0.01f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"after step 2"}));
}

TEST_F(Routines, WaitUntilChecksEachFrame) {
    bool flag = false;
    runner->StartRoutine(runner->Until(&flag));
    engine.Step(0.01f);
    EXPECT_TRUE(runner->log.empty());
    flag = true;
    engine.Step(0.01f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"flag"}));
}

enum class Ender { Deactivate, DeactivateParent, Destroy, StopAll, StopOne };

class RoutineEnders : public Routines, public ::testing::WithParamInterface<Ender> {};

// Whichever way the owner ends, the coroutine frame must be destroyed, the handle must report an
// end and the scheduler must be empty. The 10 s wait is far from over at that point, so the
// routine cannot have finished by itself.
TEST_P(RoutineEnders, EndingOwnerStopsAndFreesRoutine) {
    Node* parent = Node::Create("parent");
    node->SetParent(parent);
    int alive = 0;
    RoutineHandle h = runner->StartRoutine(runner->Guarded(&alive));
    EXPECT_EQ(alive, 1);
    engine.Step(0.1f);
    switch (GetParam()) {
        case Ender::Deactivate:
            node->SetActive(false);
            break;
        case Ender::DeactivateParent:
            parent->SetActive(false);
            break;
        case Ender::Destroy:
            Destroy(node);
            break;
        case Ender::StopAll:
            runner->StopAllRoutines();
            break;
        case Ender::StopOne:
            runner->StopRoutine(h);
            break;
    }
    // The checks follow one more step, which leaves room for an ending that takes effect during a
    // frame.
    engine.Step(0.1f);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine.routines().activeCount(), 0u);
    if (GetParam() == Ender::Deactivate || GetParam() == Ender::DeactivateParent) {
        // Reactivating does not bring it back.
        parent->SetActive(true);
        node->SetActive(true);
        // These 12 s go past the 10 s wait, so a routine that had merely been paused would log its
        // line here.
        for (int i = 0; i < 120; ++i) engine.Step(0.1f);
        EXPECT_TRUE(runner->log.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(All, RoutineEnders,
                         ::testing::Values(Ender::Deactivate, Ender::DeactivateParent, Ender::Destroy,
                                           Ender::StopAll, Ender::StopOne));

TEST_F(Routines, DisablingComponentKeepsRoutinesRunning) {
    runner->StartRoutine(runner->Ticks(0.1f, 1));
    // Disabling the component is weaker than deactivating its node: the routine carries on and
    // stamps on time.
    runner->SetEnabled(false);
    engine.Step(0.1f);
    EXPECT_EQ(runner->stamps.size(), 1u);
}

TEST_F(Routines, RoutineThatDeactivatesItsNodeStopsAtItsNextWait) {
    runner->StartRoutine(runner->SelfStop());
    engine.Step(0.1f);
    // The second wait would end in this step, so the missing last entry shows that the routine was
    // stopped there.
    engine.Step(0.1f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"after deactivate"}));
    EXPECT_EQ(engine.routines().activeCount(), 0u);
}

TEST_F(Routines, InactiveNodeCannotStartRoutine) {
    node->SetActive(false);
    RoutineHandle h = runner->StartRoutine(runner->Ticks(0.1f, 1));
    // The start is refused rather than postponed: the handle is already ended and nothing is
    // scheduled.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine.routines().activeCount(), 0u);
}

class Timers : public Routines {};

TEST_F(Timers, TaskRunsOnceAfterDelayOnGameTime) {
    int runs = 0;
    TimerHandle h = Timer::Schedule(runner, 0.5f, [&] { ++runs; });
    engine.clock().SetTimeScale(0.5f);
    for (int i = 0; i < 9; ++i) engine.Step(0.1f);  // 0.45 s of game time
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(h.IsRunning());
    // The tenth frame brings game time to 0.5 s. The scale was set after scheduling and still
    // applies.
    engine.Step(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(h.IsRunning());
    // Another 1.0 s of game time would show two more runs if the task repeated.
    for (int i = 0; i < 20; ++i) engine.Step(0.1f);
    EXPECT_EQ(runs, 1);
}

enum class TimerEnd { Stop, DropHandle, Deactivate, Destroy, MoveOverwrite };

class TimerCancels : public Routines, public ::testing::WithParamInterface<TimerEnd> {};

TEST_P(TimerCancels, CancelledTaskNeverRuns) {
    int runs = 0;
    {
        // The handle lives in this inner scope so that leaving it can act as the cancellation in
        // the DropHandle case.
        TimerHandle h = Timer::Schedule(runner, 0.25f, [&] { ++runs; });
        engine.Step(0.1f);
        switch (GetParam()) {
            case TimerEnd::Stop:
                h.Stop();
                break;
            case TimerEnd::DropHandle:
                break;
            case TimerEnd::Deactivate:
                node->SetActive(false);
                break;
            case TimerEnd::Destroy:
                Destroy(node);
                break;
            case TimerEnd::MoveOverwrite:
                // Assigning over the handle cancels the task it held; the new one does nothing and
                // is due much later.
                h = Timer::Schedule(runner, 5.0f, [] {});
                break;
        }
        // The other cases pass the 0.25 s mark while the handle still exists, so its destructor
        // cannot be what cancelled them. DropHandle skips this and leaves the scope at 0.1 s,
        // before the task is due.
        if (GetParam() != TimerEnd::DropHandle)
            for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    }
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_EQ(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(All, TimerCancels,
                         ::testing::Values(TimerEnd::Stop, TimerEnd::DropHandle, TimerEnd::Deactivate,
                                           TimerEnd::Destroy, TimerEnd::MoveOverwrite));

TEST_F(Timers, DetachedTaskOutlivesItsHandle) {
    int runs = 0;
    // The temporary handle dies at the end of this statement, which would cancel the task without
    // Detach.
    Timer::Schedule(runner, 0.2f, [&] { ++runs; }).Detach();
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(Timers, RealtimeTaskIgnoresTimeScale) {
    int runs = 0;
    // Game time stands still at scale 0, so the run can come from real time alone.
    engine.clock().SetTimeScale(0.0f);
    TimerHandle h = Timer::ScheduleRealtime(runner, 0.3f, [&] { ++runs; });
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(Timers, DestroyedOwnerEmptiesHandle) {
    TimerHandle h = Timer::Schedule(runner, 1.0f, [] {});
    Destroy(node);
    engine.Step(0.1f);
    // The handle outlives its owner here and must report the end by itself.
    EXPECT_FALSE(h.IsRunning());
    h.Stop();  // stopping an ended task is harmless
}

}  // namespace
