#include "app/GameRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/game/hangar/HangarFixture.h"

namespace {

TEST(GameRecorder, EachListKeepsAtMostTheBoundAndCountsTheRest) {
    app::GameRecorder rec;
    const size_t n = app::GameRecorder::MAX_ENTRIES + 5;
    for (size_t i = 0; i < n; ++i) {
        rec.AddToast("t" + std::to_string(i));
        rec.AddSound("effect", "Goal", 1.0f);
    }
    rec.AddStatEvent("快速购买", {{"解锁等级", "1"}});
    EXPECT_EQ(rec.DroppedCounts().toasts, 5u);
    EXPECT_EQ(rec.DroppedCounts().sounds, 5u);
    EXPECT_EQ(rec.DroppedCounts().stats, 0u);
    auto toasts = rec.TakeToasts();
    ASSERT_EQ(toasts.size(), app::GameRecorder::MAX_ENTRIES);
    EXPECT_EQ(toasts.back().text, "t" + std::to_string(app::GameRecorder::MAX_ENTRIES - 1))
        << "the oldest stay";
    EXPECT_EQ(rec.DroppedCounts().toasts, 0u);
    EXPECT_EQ(rec.DroppedCounts().sounds, 5u) << "each list counts on its own";
    rec.AddToast("after");
    EXPECT_EQ(rec.Toasts().size(), 1u);
}

class GameRecorderTest : public hangartest::HangarFixture {};

TEST_F(GameRecorderTest, TapsRecordAndPassOnUntilRemovedAndFollowARebuiltScreen) {
    Start();
    app::GameRecorder recorder;
    recorder.Tap();
    recorder.Tap();  // a second tap wraps nothing twice
    game::HangarSeams& seams = Home()->seams();
    seams.Presentation().ShowToast("full");
    seams.Presentation().PlaySound(game::SoundOther::Merge, 0.5f);
    seams.Analytics().Event("sale", {{"level", "3"}});

    ASSERT_EQ(recorder.Toasts().size(), 1u);
    EXPECT_EQ(recorder.Toasts()[0].text, "full");
    ASSERT_EQ(recorder.Sounds().size(), 1u);
    EXPECT_EQ(recorder.Sounds()[0].kind, "effect");
    EXPECT_EQ(recorder.Sounds()[0].name, "Merge");
    EXPECT_FLOAT_EQ(recorder.Sounds()[0].volume, 0.5f);
    ASSERT_EQ(recorder.StatEvents().size(), 1u);
    EXPECT_EQ(recorder.StatEvents()[0].params, (std::map<std::string, std::string>{{"level", "3"}}));
    // What the features installed still hears every call.
    EXPECT_EQ(toasts.back(), "full");
    EXPECT_EQ(sounds.back(), game::SoundOther::Merge);
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back().first, "sale");

    // Untapped: the installed features serve alone again.
    recorder.Untap();
    seams.Presentation().ShowToast("after");
    EXPECT_EQ(recorder.Toasts().size(), 1u);
    EXPECT_EQ(toasts.back(), "after");

    // A screen built over the old one is tapped on the next Tap.
    engine::Node* old = screen;
    screen = BuildScreen();
    engine::Destroy(old);
    Frames(1);
    ASSERT_NE(Home(), nullptr);
    ASSERT_EQ(Home()->node(), screen);
    recorder.Tap();
    Home()->seams().Presentation().ShowToast("rebuilt");
    ASSERT_EQ(recorder.Toasts().size(), 2u);
    EXPECT_EQ(recorder.Toasts()[1].text, "rebuilt");
    EXPECT_EQ(toasts.back(), "rebuilt");
}

}  // namespace
