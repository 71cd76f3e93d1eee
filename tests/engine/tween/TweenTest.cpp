#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

using namespace engine;

namespace {

// One point on a curve: the eased value expected at input t.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference points of the standard curves (Back uses s = 1.70158).
TEST(Easing, KnownPoints) {
    // InOut curves squeeze the In curve into the first half, so InOutQuad at 0.25 is 2 * 0.25 *
    // 0.25 = 0.125. InBack dips below 0 and OutBack exceeds 1, so results are not limited to 0..1.
    // OutBounce already touches 1 at 1/2.75, the end of its first arc.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InSine, 1.0f / 3, 1 - std::cos(3.14159265f / 6)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndPairsMirror) {
    // The loop walks the enum by value up to InOutBounce, so a curve declared after that one would
    // not be covered here.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << i;
        // Inputs outside 0..1 are clamped, which keeps a late frame from overshooting the end
        // value.
        EXPECT_EQ(EaseValue(e, -2.0f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 3.0f), 1.0f) << i;
    }
    // Out(t) = 1 - In(1 - t); InOut is point-symmetric about (0.5, 0.5).
    const Ease triples[][3] = {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                               {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                               {Ease::InBack, Ease::OutBack, Ease::InOutBack},
                               {Ease::InSine, Ease::OutSine, Ease::InOutSine},
                               {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}};
    // The columns are In, Out and InOut, in that order; the checks index them by position.
    for (auto& tr : triples)
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(EaseValue(tr[1], t), 1 - EaseValue(tr[0], 1 - t), 1e-5f);
            EXPECT_NEAR(EaseValue(tr[2], t) + EaseValue(tr[2], 1 - t), 1.0f, 1e-5f);
        }
}

// Gives a test its own engine and one node. The engine is declared before the node, so it is live
// when Node::Create runs. TearDown runs before the members are destroyed, so the statics are reset
// while this engine still exists.
class Tweens : public ::testing::Test {
protected:
    void TearDown() override { Engine::ResetStatics(); }
    // Steps frames of dt until `seconds` of frame time have passed.
    void Run(float seconds, float dt = 0.1f) {
        // Rounding instead of truncating keeps a quotient just under a whole number from losing a
        // frame. Seconds should be a multiple of dt, or the time run differs from the time asked
        // for.
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    Engine engine;
    Node* node = Node::Create("n");
};

TEST_F(Tweens, ScaleWithDelayReadsStartAfterDelayAndCompletesOnce) {
    int completes = 0;
    Tween t =
        Tween::Scale(node, 3.0f, 1.0f).Delay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Run(0.3f);
    node->SetLocalScale(2.0f);  // during the delay: becomes the start value
    Run(0.2f);
    // The delay has just ended, so the scale is still the 2 set by hand.
    EXPECT_FLOAT_EQ(node->localScale().x, 2.0f);
    Run(0.5f);
    // Halfway from 2 to 3. Had the start been read at creation, when the scale was 1, this would
    // be 2.
    EXPECT_NEAR(node->localScale().x, 2.5f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(node->localScale().x, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // Running on past the end shows that completion is not reported a second time.
    Run(1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, DefaultEaseIsOutQuad) {
    Tween::LocalMove(node, {10, 0, 0}, 1.0f);
    Run(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, hence 7.5 of 10; a linear default would give
    // 5.
    EXPECT_NEAR(node->localPosition().x, 7.5f, 1e-4f);
}

TEST_F(Tweens, TimeScaleSlowsScaledTweensOnly) {
    Node* other = Node::Create("real");
    Tween::LocalMove(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::LocalMove(other, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).IgnoreTimeScale();
    engine.clock().SetTimeScale(0.25f);
    Run(0.8f);
    // 0.8 s of frame time at scale 0.25 is 0.2 s for the scaled tween, while the other one gets
    // the full 0.8 s.
    EXPECT_NEAR(node->localPosition().x, 0.2f, 1e-4f);
    EXPECT_NEAR(other->localPosition().x, 0.8f, 1e-4f);
}

TEST_F(Tweens, WorldMoveUnderScaledParentAndOrientation) {
    Node* parent = Node::Create("p");
    parent->SetLocalScale(2.0f);
    parent->SetLocalPosition({1, 1, 0});
    // Passing false keeps the local position at zero, so the node starts at the parent's world
    // position (1, 1).
    node->SetParent(parent, false);
    Tween::Move(node, {1, 5, 0}, 1.0f).SetEase(Ease::Linear).OrientToPath(-90.0f);
    Run(0.5f);
    EXPECT_NEAR(node->position().y, 3.0f, 1e-4f);
    // World y 3 is 2 above the parent, and the parent's scale of 2 halves that to a local 1.
    // Moving up is a heading of 90 degrees, which the -90 offset turns into 0.
    EXPECT_NEAR(node->localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(node->rotation(), 0.0f, 1e-4f);  // moving up, sprite facing up
}

TEST_F(Tweens, ColourAndFadeDriveTarget) {
    // Being a Component as well gives the colour target a lifetime that Destroy can end.
    struct Tint : Component, IColorTarget {
        Color c = Color::white();
        Color GetColor() const override { return c; }
        void SetColor(const Color& v) override { c = v; }
    };
    Tint* tint = node->AddComponent<Tint>();
    Tween::Color(tint, Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(tint->c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->c.b, 1.0f, 1e-4f);
    Run(0.5f);
    Tween::Fade(tint, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Steps of 0.05 make 0.25 s a whole number of frames, which the default 0.1 would not.
    Run(0.25f, 0.05f);
    EXPECT_NEAR(tint->c.a, 0.75f, 1e-4f);
    EXPECT_NEAR(tint->c.b, 1.0f, 1e-4f);  // fade leaves the colour
    Destroy(tint);
    Run(0.2f);  // the fade dies with the component instead of touching freed memory
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// What Kill leaves behind with and without its complete flag.
struct KillCase {
    bool complete;
    float expectedX;
    int expectedCompletes;
};

// Adds the kill parameter to the engine and node of the Tweens fixture.
class TweenKill : public Tweens, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, KillStopsOrCompletes) {
    int completes = 0;
    Tween t = Tween::LocalMove(node, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Run(0.5f);
    t.Kill(GetParam().complete);
    // The second Kill must do nothing; with complete set, a repeat would otherwise raise the count
    // to 2.
    t.Kill(GetParam().complete);
    Run(1.0f);
    EXPECT_NEAR(node->localPosition().x, GetParam().expectedX, 1e-4f);
    EXPECT_EQ(completes, GetParam().expectedCompletes);
    EXPECT_FALSE(t.IsActive());
}

// Killed at half time, the node stays at 2 of 4 with no completion. With complete set it jumps to
// 4 and the callback fires once.
INSTANTIATE_TEST_SUITE_P(Both, TweenKill,
                         ::testing::Values(KillCase{false, 2.0f, 0}, KillCase{true, 4.0f, 1}));

TEST_F(Tweens, KillTweensOfTargetLeavesOthers) {
    Node* other = Node::Create("o");
    Tween::Scale(node, 2.0f, 1.0f);
    Tween::Rotate(node, 90.0f, 1.0f);
    Tween keep = Tween::Scale(other, 2.0f, 1.0f);
    EXPECT_EQ(Tween::KillTweensOf(node), 2);
    EXPECT_TRUE(keep.IsActive());
    Run(0.1f);
    // Exact equality holds because the scale tween was killed before its first frame.
    EXPECT_EQ(node->localScale().x, 1.0f);
    EXPECT_GT(other->localScale().x, 1.0f);
}

TEST_F(Tweens, TweenDiesWithItsNodeWithoutCallbacks) {
    int completes = 0, updates = 0;
    Tween t = Tween::Scale(node, 2.0f, 0.5f).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
    Run(0.2f);
    int before = updates;
    Destroy(node);
    // This runs well past the tween's 0.5 s, so a tween that outlived its node would have
    // completed.
    Run(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(updates, before + 1);  // the destroy lands at the end of the next frame
}

TEST_F(Tweens, RestartAndYoyoLoops) {
    Node* yoyo = Node::Create("y");
    int steps = 0;
    Tween::LocalMove(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).Loops(3).OnStepComplete([&] { ++steps; });
    Tween::LocalMove(yoyo, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).Loops(-1, LoopType::Yoyo);
    Run(1.5f);
    // At 1.5 s both are halfway through their second run, so restart and yoyo agree. At 1.8 s they
    // part: the restarted move is at 0.8, while the yoyo is on its way back at 1 - 0.8 = 0.2.
    EXPECT_NEAR(node->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(yoyo->localPosition().x, 0.5f, 1e-4f);
    Run(0.3f);
    EXPECT_NEAR(node->localPosition().x, 0.8f, 1e-4f);
    EXPECT_NEAR(yoyo->localPosition().x, 0.2f, 1e-4f);
    Run(2.0f);
    // The last run counts as a step too. With three loops the first tween ended at 3 s and holds
    // its end value, while -1 keeps the yoyo running.
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(node->localPosition().x, 1.0f);
    EXPECT_NEAR(yoyo->localPosition().x, 0.2f, 1e-4f);  // 3.8 s: fourth run, going forth again
}

TEST_F(Tweens, ShakeRotationSwingsAndSettlesOnStartAngle) {
    node->SetLocalRotation(10.0f);
    Tween::ShakeRotation(node, 1.0f, 30.0f, 4);
    float maxDev = 0;
    // 19 steps of 0.05 s reach 0.95 s, one frame short of the end, so the loop sees just the
    // swinging part.
    for (int i = 0; i < 19; ++i) {
        engine.Step(0.05f);
        maxDev = std::max(maxDev, std::fabs(node->localRotation() - 10.0f));
        EXPECT_LE(std::fabs(node->localRotation() - 10.0f), 30.0f);
    }
    // Guards against a shake that hardly moves, which would pass the upper limit above.
    EXPECT_GT(maxDev, 10.0f);
    engine.Step(0.05f);
    // The final frame must restore the start angle exactly, leaving no drift behind.
    EXPECT_FLOAT_EQ(node->localRotation(), 10.0f);
}

TEST_F(Tweens, ValueTweenCarriesOverrunExactly) {
    std::vector<float> values;
    Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    engine.Step(0.3f);
    engine.Step(0.2f);
    // One call for each step: none at creation and no extra one at the end. The first value is 0.3
    // / 0.5 = 0.6.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, TweenCreatedDuringFrameStartsNextFrame) {
    struct Starter : Component {
        FrameHook frameHooks() const override { return FrameHook::Update; }
        void Update() override {
            if (!done) Tween::LocalMove(node(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
            done = true;
        }
        bool done = false;
    };
    node->AddComponent<Starter>();
    engine.Step(0.1f);
    EXPECT_EQ(node->localPosition().x, 0.0f);
    engine.Step(0.1f);
    EXPECT_NEAR(node->localPosition().x, 0.1f, 1e-5f);
}

// A separate name for the sequence tests; the engine and node come from Tweens.
class Sequences : public Tweens {};

TEST_F(Sequences, AppendIntervalInsertAndCallbacksKeepTheirTimes) {
    Node* b = Node::Create("b");
    Node* c = Node::Create("c");
    std::vector<std::string> events;
    // Builds a callback that records its label and the frame it ran in. The label is captured by
    // value because the parameter is gone by the time the callback runs.
    auto stamp = [&](const char* what) {
        return [&, what] {
            events.push_back(std::string(what) + "@" + std::to_string(engine.clock().frameCount()));
        };
    };
    Sequence s = Tween::NewSequence();
    // The timeline is: node 0 to 0.5, a gap to 1.0, b 1.0 to 1.5, with c laid over it from 0.2 to
    // 0.4. The end callback sits at 1.5 and "mid" at 0.75.
    s.Append(Tween::LocalMove(node, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(stamp("a")))
        .AppendInterval(0.5f)
        .Append(Tween::LocalMove(b, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Insert(0.2f, Tween::LocalMove(c, {0, 1, 0}, 0.2f).SetEase(Ease::Linear))
        .AppendCallback(stamp("end-cb"))
        .InsertCallback(0.75f, stamp("mid"));
    s.OnComplete(stamp("done"));
    // Three appended parts of 0.5 s; the inserted tween and the callbacks lie within that span and
    // add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.3f);
    EXPECT_NEAR(node->localPosition().x, 0.6f, 1e-4f);
    EXPECT_NEAR(c->localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(b->localPosition().x, 0.0f);
    Run(0.9f);  // 1.2 s
    EXPECT_FLOAT_EQ(node->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(c->localPosition().y, 1.0f);
    EXPECT_NEAR(b->localPosition().x, 0.4f, 1e-4f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
    // Frames last 0.1 s, so the callback at 0.75 s fires in frame 8, the first to pass it. In
    // frame 15 the appended callback runs before the sequence's own completion.
    EXPECT_EQ(events, (std::vector<std::string>{"a@5", "mid@8", "end-cb@15", "done@15"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, UnevenStepsLandExactlyOnEnd) {
    float last = -1;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::Value(0, 10, 0.25f, [&](float v) { last = v; }).SetEase(Ease::Linear))
        .Append(Tween::Value(10, 20, 0.25f, [&](float v) { last = v; }).SetEase(Ease::Linear));
    engine.Step(0.3f);
    // The step ends 0.05 s into the second tween: 10 + 10 * 0.05 / 0.25 = 12. Time left over from
    // the first member is passed on, not dropped.
    EXPECT_NEAR(last, 12.0f, 1e-4f);
    engine.Step(0.2f);
    EXPECT_FLOAT_EQ(last, 20.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, LoopsRestartMembersAndCarryTime) {
    int loops = 0, cbs = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::LocalMove(node, {2, 0, 0}, 1.0f).SetEase(Ease::Linear)).AppendCallback([&] { ++cbs; });
    s.Loops(-1).OnStepComplete([&] { ++loops; });
    Run(2.5f, 0.5f);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(cbs, 2);
    // 2.5 s is two loops and half of a third, and the move restarts from 0, so x is 0.5 * 2 = 1.
    EXPECT_NEAR(node->localPosition().x, 1.0f, 1e-4f);
    engine.Step(0.7f);  // crosses a loop end: 3.2 s
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(cbs, 3);
    // The loop ends at 3 s inside this step, and the remaining 0.2 s goes into the next run: 0.2 *
    // 2 = 0.4.
    EXPECT_NEAR(node->localPosition().x, 0.4f, 1e-4f);
    EXPECT_TRUE(s.IsActive());
    s.Kill();
    Run(1.0f);
    EXPECT_EQ(loops, 3);
}

// Losing one member's target ends the whole sequence, so the callback due at 1 s does not run even
// though it needs no node itself.
TEST_F(Sequences, DiesWhenAMemberTargetIsDeleted) {
    int done = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::Scale(node, 2.0f, 1.0f)).AppendCallback([&] { ++done; });
    Run(0.2f);
    Destroy(node);
    Run(2.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(done, 0);
}

// Registers a named path before each test, so that Tween::Path can find it by string.
class PathTweens : public Tweens {
protected:
    void SetUp() override {
        // A 4 x 2 rectangle, counter-clockwise, 12 units round.
        TweenPath::Register("Road", TweenPath({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, true));
    }
};

// Another path test has a struct of this name with different fields; the unnamed namespaces keep
// the two types apart.
struct PathCase {
    float at;  // seconds into a 12 s lap
    Vector2 pos;
    float heading;
};

TEST_F(PathTweens, FollowsClosedPathWithOrientation) {
    // The start lies off the path. The tween sets x and y outright, not relative to this point,
    // and leaves z at 5.
    node->SetLocalPosition({9, 9, 5});
    Tween::Path(node, "Road", 12.0f).SetEase(Ease::Linear).OrientToPath();
    const PathCase cases[] = {
        {2.0f, {2, 0}, 0.0f}, {5.0f, {4, 1}, 90.0f}, {7.0f, {3, 2}, 180.0f}, {11.0f, {0, 1}, -90.0f}};
    float now = 0;
    for (const PathCase& c : cases) {
        // Runs just the time since the previous case, so the cases must stay in rising order and a
        // multiple of 0.25 s apart.
        Run(c.at - now, 0.25f);
        now = c.at;
        EXPECT_NEAR(node->position().x, c.pos.x, 1e-3f) << c.at;
        EXPECT_NEAR(node->position().y, c.pos.y, 1e-3f) << c.at;
        EXPECT_NEAR(node->position().z, 5.0f, 1e-6f);
        EXPECT_NEAR(node->rotation(), c.heading, 1e-3f) << c.at;
    }
    Run(1.0f, 0.25f);
    // At 12 s the lap is complete, and a closed path ends where it began.
    EXPECT_NEAR(node->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(node->position().y, 0.0f, 1e-4f);
}

TEST_F(PathTweens, SpeedBasedDurationAndLoopedLaps) {
    int laps = 0;
    // With SpeedBased the 3 is units per second, so the duration becomes 12 / 3 = 4 s. After 9 s
    // two laps are done and 1 s of the third has covered 3 units of the bottom side.
    Tween t =
        Tween::Path(node, "Road", 3.0f).SpeedBased().SetEase(Ease::Linear).Loops(-1).OnStepComplete([&] {
            ++laps;
        });
    Run(9.0f, 0.25f);  // 4 s per lap at 3 units/s
    EXPECT_FLOAT_EQ(t.Duration(), 4.0f);
    EXPECT_EQ(laps, 2);
    EXPECT_NEAR(node->position().x, 3.0f, 1e-3f);
}

TEST_F(PathTweens, UnknownPathLogsAndGivesEmptyHandle) {
    // Chaining OnComplete onto the empty handle must be harmless, since callers chain before they
    // can know whether the path exists.
    Tween t = Tween::Path(node, "Nowhere", 1.0f).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(TweenPathShape, CatmullRomPassesThroughWaypoints) {
    TweenPath p({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, TweenPath::Kind::CatmullRom);
    // A loose lower bound: the straight sides alone add up to 8.
    EXPECT_GT(p.length(), 6.0f);
    EXPECT_NEAR(p.PointAt(0.0f).x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.PointAt(1.0f).y, 0.0f, 1e-4f);
    // By symmetry the side from (2,0) to (2,2) spans 0.25..0.5 of the length; its middle is at y = 1.
    EXPECT_NEAR(p.PointAt(0.375f).y, 1.0f, 0.05f);
    EXPECT_GT(p.PointAt(0.375f).x, 2.0f);  // bulges outwards
}

}  // namespace
