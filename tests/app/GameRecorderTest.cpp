#include "app/GameRecorder.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
