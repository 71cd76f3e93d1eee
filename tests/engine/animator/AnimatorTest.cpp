#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animator/Animator.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Builds a track from pairs of time and values. Keys are stored in the order given, and the
// callers list them by rising time.
AnimTrack Track(std::string path, AnimProperty p, std::vector<std::pair<float, std::vector<float>>> keys) {
    AnimTrack t;
    t.path = std::move(path);
    t.property = p;
    for (auto& [time, v] : keys) {
        AnimKey k;
        k.time = time;
        // Copies at most four values; a shorter list leaves the remaining slots as AnimKey
        // initialises them.
        for (size_t i = 0; i < v.size() && i < 4; ++i) k.v[i] = v[i];
        t.keys.push_back(k);
    }
    return t;
}

TEST(AnimationClip, TracksHoldTheEndsAndInterpolateBetweenKeys) {
    AnimTrack t = Track("", AnimProperty::Scale, {{0.0f, {0, 0}}, {0.5f, {1, 2}}, {1.0f, {1, 1}}});
    struct Case {
        float t, x, y;
    };
    // At 0.25 the time is halfway between the first two keys, giving (0.5, 1); at 0.75 y is
    // halfway from 2 to 1, giving 1.5. Times outside the keys take the nearest end.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.25f, 0.5f, 1}, {0.5f, 1, 2}, {0.75f, 1, 1.5f}, {5, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        float v[4];
        t.Sample(c.t, v);
        EXPECT_FLOAT_EQ(v[0], c.x);
        EXPECT_FLOAT_EQ(v[1], c.y);
    }
    AnimTrack frames;
    frames.property = AnimProperty::Sprite;
    for (auto [time, s] : std::vector<std::pair<float, const char*>>{{0, "f0"}, {0.1f, "f1"}, {0.2f, "f2"}}) {
        AnimKey k;
        k.time = time;
        k.sprite = s;
        frames.keys.push_back(k);
    }
    // Sprites step instead of blending: f0 holds until 0.1, where f1 takes over exactly on its
    // key.
    EXPECT_EQ(frames.SpriteAt(0.05f), "f0");
    EXPECT_EQ(frames.SpriteAt(0.1f), "f1");
    EXPECT_EQ(frames.SpriteAt(9), "f2");
    AnimationClip clip;
    clip.tracks = {t, frames};
    // With no length set, the latest key of any track decides: 1.0 from the scale track against
    // 0.2 from the sprites. A length set by hand takes precedence.
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
    clip.length = 2.0f;
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
}

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetStatics();
        _engine = std::make_unique<Engine>();
        dialog = Node::Create("Dialog");
        panel = Node::Create("Panel", dialog);
        group = dialog->AddComponent<CanvasGroup>();
        anim = dialog->AddComponent<Animator>();
        // The values are name, clip, looping, speed and the state that follows when the clip ends;
        // an empty last one means there is none.
        AnimatorState idle{"Idle", {}, false, 1, ""};
        AnimatorState show{"show", {}, false, 1, "Idle"};
        // The path is relative to the animator's node: "Panel" is the child and the empty path is
        // the dialog itself. The longer track makes this clip 0.2 s long.
        show.clip.tracks = {Track("Panel", AnimProperty::Scale, {{0, {0.5f, 0.5f}}, {0.2f, {1, 1}}}),
                            Track("", AnimProperty::Alpha, {{0, {0}}, {0.1f, {1}}})};
        AnimatorState hide{"hide", {}, false, 1, ""};
        hide.clip.tracks = {Track("Panel", AnimProperty::Scale, {{0, {1, 1}}, {0.3f, {0, 0}}})};
        AnimatorState spin{"Spin", {}, true, 2, ""};
        spin.clip.tracks = {Track("Panel", AnimProperty::Rotation, {{0, {0}}, {1, {360}}})};
        anim->states = {idle, show, hide, spin};
        // show can start only from Idle, while the empty source lets hide interrupt whichever
        // state is playing.
        anim->transitions = {{"Idle", "show", "show"}, {"", "hide", "hide"}};
        anim->onStateEnter.AddListener([this](const std::string& s) { log.push_back("enter " + s); });
        anim->onStateComplete.AddListener([this](const std::string& s) { log.push_back("complete " + s); });
        anim->Play("Idle");
        // Drops the entry into Idle, so each test's log starts empty.
        log.clear();
    }
    std::unique_ptr<Engine> _engine;
    Node* dialog = nullptr;
    Node* panel = nullptr;
    CanvasGroup* group = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimatorFixture, TriggersMoveBetweenStatesAndClipsDriveTheirTargets) {
    anim->SetTrigger("show");
    EXPECT_EQ(anim->CurrentStateName(), "show");
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.5f);  // sampled at once on entry
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    anim->Tick(0.05f);
    // 0.05 s is half of the 0.1 s fade, but only a quarter of the 0.2 s scale: 0.5 + 0.25 * 0.5 =
    // 0.625.
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(panel->localScale().y, 0.625f);
    // Through the engine's frames on game time: 0.2 s completes show, then it returns to Idle.
    for (int i = 0; i < 10; ++i) _engine->Step(0.02f);
    // The Tick above already used 0.05 s, so ten steps of 0.02 s reach 0.25 s and pass the clip's
    // end.
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // Idle has no tracks, so the panel keeps the last scale that show wrote.
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter show", "complete show", "enter Idle"}));

    // "show" only leaves Idle: fired from another state it waits until Idle is entered.
    anim->Play("Spin");
    anim->SetTrigger("show");
    EXPECT_EQ(anim->CurrentStateName(), "Spin");
    EXPECT_TRUE(anim->IsTriggerSet("show"));
    anim->Play("Idle");
    // Entering Idle uses up the waiting trigger within the Play call itself, with no Tick needed.
    EXPECT_EQ(anim->CurrentStateName(), "show");
    EXPECT_FALSE(anim->IsTriggerSet("show"));
}

TEST_F(AnimatorFixture, WaitersHearTheEndOfAStateOrItsInterruption) {
    int hidden = 0, interrupted = 0;
    anim->SetTrigger("hide");
    anim->OnceFinished("hide", [&] { ++hidden; });
    anim->Tick(0.29f);
    EXPECT_EQ(hidden, 0);
    // Brings the total to 0.31 s, just past the 0.3 s clip.
    anim->Tick(0.02f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.0f);
    EXPECT_EQ(anim->CurrentStateName(), "hide");  // no next: holds the last frame
    anim->Tick(1.0f);
    EXPECT_EQ(hidden, 1);  // once only

    anim->Play("Idle");
    anim->SetTrigger("show");
    anim->OnceFinished("show", [&] { ++interrupted; });
    anim->SetTrigger("hide");  // leaves show before its clip ended
    // An interrupted state calls its waiters too, so code that continues after a clip is not left
    // waiting.
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(anim->CurrentStateName(), "hide");
}

TEST_F(AnimatorFixture, LoopingStatesWrapAndUnknownStatesChangeNothing) {
    anim->Play("Spin");
    anim->Tick(0.3f);  // speed 2: 0.6 s into a 1 s clip
    // 0.6 of a 360 degree turn is 216; after the wrap below, 0.2 of it is 72.
    EXPECT_NEAR(panel->localRotation(), 216, 0.01f);
    anim->Tick(0.3f);  // 1.2 s wraps to 0.2 s
    EXPECT_NEAR(panel->localRotation(), 72, 0.01f);
    // Wrapping does not count as completion, so a listener waiting for a looping state's end hears
    // nothing here.
    EXPECT_TRUE(std::find(log.begin(), log.end(), "complete Spin") == log.end());
    anim->Play("NoSuchState");
    EXPECT_EQ(anim->CurrentStateName(), "Spin");
    EXPECT_FLOAT_EQ(anim->ClipLength("hide"), 0.3f);
    // An unknown name gives a length of zero and not an error.
    EXPECT_FLOAT_EQ(anim->ClipLength("NoSuchState"), 0.0f);
}

}  // namespace

// A position track moves a UI node within its anchors, as its template places it; a plain node's
// local position takes the keys.
TEST(AnimatorPosition, AUiNodeKeepsItsAnchorsAndAPlainNodeMovesLocally) {
    Engine::ResetStatics();
    Engine engine;
    Node* parent = Node::Create("Parent");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->SetSizeDelta({1080, 1920});
    Node* flyer = Node::Create("Flyer", parent);
    auto* rt = flyer->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});  // top centre
    rt->SetSizeDelta({264, 100});
    Node* plain = Node::Create("Plain", parent);
    auto* anim = parent->AddComponent<Animator>();
    AnimatorState fly{"fly", {}, true, 1, ""};
    fly.clip.tracks = {Track("Flyer", AnimProperty::Position, {{0, {-700, -430}}, {1, {700, -430}}}),
                       Track("Plain", AnimProperty::Position, {{0, {10, 20}}, {1, {30, 40}}})};
    anim->states = {fly};
    anim->Play("fly");
    anim->Tick(0.5f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -430.0f);
    // 430 below the parent's top edge, so 530 above its centre.
    EXPECT_NEAR(flyer->localPosition().y, 1920.0f / 2 - 430.0f, 0.01f);
    EXPECT_FLOAT_EQ(plain->localPosition().x, 20.0f);
    EXPECT_FLOAT_EQ(plain->localPosition().y, 30.0f);
}
