#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DailySign.h"
#include "game/rewards/DailySignDialog.h"
#include "game/rewards/SignItem.h"
#include "tests/game/rewards/DailyFixture.h"

using dailytest::DailyFixture;
using framework::PlayerPrefsAES;
using game::CurrencyController;
using game::DailySign;
using game::DailySignDialog;
using game::DailyStatus;

namespace {

class DailySignTest : public DailyFixture {
protected:
    DailySign& Sign() { return daily->Sign(); }
    int32_t SignDayNum() { return PlayerPrefsAES::GetInt(DailySign::SIGN_DAY_NUM, -1); }
    // Signs in through the feature for the current streak day's amount.
    bool SignToday() { return Sign().Sign(Sign().GetReward(Sign().DayNum() + 1)); }
    DailySignDialog* OpenDialog() {
        Home()->seams().Dialogs().ShowSign();
        Frames(1);
        return Find<DailySignDialog>();
    }
};

TEST_F(DailySignTest, FirstSignInPaysDayOneOnceADay) {
    At(1, 10);
    StartDaily();
    EXPECT_TRUE(Home()->signRedPoint->activeSelf());
    EXPECT_EQ(Sign().Status(), DailyStatus::CanGet);
    int32_t before = CurrencyController::GetRuby();
    ASSERT_TRUE(SignToday());
    EXPECT_EQ(CurrencyController::GetRuby(), before + 10);  // "SignReward" member "1"
    EXPECT_EQ(SignDayNum(), 1);
    EXPECT_EQ(PlayerPrefsAES::GetLong(DailySign::LAST_SIGN_TIME, 0), Local(1, 10));
    EXPECT_FALSE(Home()->signRedPoint->activeSelf());
    EXPECT_EQ(Sign().Status(), DailyStatus::AlreadyGet);
    EXPECT_FALSE(SignToday());
    At(1, 23, 59, 59);
    RestartDaily();
    EXPECT_FALSE(Sign().CanSign());
    EXPECT_FALSE(SignToday());
    EXPECT_EQ(CurrencyController::GetRuby(), before + 10);
}

// Day boundaries in local time: 23:50 then 00:10 keeps the streak; a whole missed day breaks it.
TEST_F(DailySignTest, StreakFollowsLocalDays) {
    for (int offset : {8 * 3600, -5 * 3600, 0}) {
        SCOPED_TRACE(offset);
        engine::PlayerPrefs::DeleteAll();
        game::Utils::Reset();
        zone = offset;
        At(5, 23, 50);  // 2026-01-05 is a Monday
        RestartDaily();
        ASSERT_TRUE(SignToday());
        At(6, 0, 10);
        RestartDaily();
        EXPECT_EQ(Sign().Status(), DailyStatus::CanGet);
        ASSERT_TRUE(SignToday());
        EXPECT_EQ(SignDayNum(), 2);
        // Tuesday signed, Wednesday missed: Thursday opens on a broken streak.
        At(8, 9);
        RestartDaily();
        EXPECT_EQ(Sign().Status(), DailyStatus::Break);
        EXPECT_EQ(Sign().OpenStatus(), DailyStatus::Break);
        EXPECT_EQ(SignDayNum(), 0);
    }
}

TEST_F(DailySignTest, MondayThenWednesdayOpensOnDayOneHighlighted) {
    game::Utils::SetReturnedPlane();  // tutorial done: the calendar opens by itself
    At(5, 9);                         // Monday
    StartDaily();
    Advance(0.6f);
    DailySignDialog* dialog = Find<DailySignDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->SignClick(true);
    EXPECT_EQ(SignDayNum(), 1);
    At(7, 9);  // Wednesday
    RestartDaily();
    EXPECT_EQ(SignDayNum(), 1);  // not touched before the dialog opens
    Advance(0.6f);
    dialog = Find<DailySignDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Status(), DailyStatus::Break);
    EXPECT_EQ(SignDayNum(), 0);  // stored at opening, before signing
    EXPECT_EQ(dialog->Today(), dialog->days[0].Get());
    EXPECT_TRUE(dialog->days[0]->IsToday());
    EXPECT_FALSE(dialog->days[0]->IsTaken());
    EXPECT_EQ(dialog->TodayAmount(), 10);
}

TEST_F(DailySignTest, SevenDaysThenDayOneAgain) {
    At(1, 12);
    StartDaily();
    int32_t before = CurrencyController::GetRuby();
    for (int day = 1; day <= 7; ++day) {
        At(day, 12);
        RestartDaily();
        ASSERT_TRUE(SignToday()) << day;
    }
    EXPECT_EQ(SignDayNum(), 7);
    EXPECT_EQ(CurrencyController::GetRuby(), before + 10 + 15 + 20 + 25 + 30 + 40 + 80);
    At(7, 20);
    RestartDaily();
    EXPECT_EQ(SignDayNum(), 7);  // the cycle ends only on a later day
    At(8, 8);
    RestartDaily();
    EXPECT_EQ(SignDayNum(), 0);
    DailySignDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Today(), dialog->days[0].Get());
    for (auto& cell : dialog->days) EXPECT_FALSE(cell->IsTaken());
}

TEST_F(DailySignTest, CalendarOnDayThreeAndTheVideoDoubles) {
    for (int day = 1; day <= 2; ++day) {
        At(day, 12);
        RestartDaily();
        ASSERT_TRUE(SignToday());
    }
    At(3, 12);
    RestartDaily();
    EXPECT_TRUE(Find<DailySignDialog>() == nullptr);  // the tutorial is not done: nothing opens
    Advance(1.0f);
    EXPECT_TRUE(Find<DailySignDialog>() == nullptr);
    DailySignDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->buttons->activeSelf());
    EXPECT_FALSE(dialog->tip->activeSelf());
    ASSERT_EQ(dialog->days.size(), 7u);
    const char* amounts[] = {"+10", "+15", "+20", "+25", "+30", "+40", "+80"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(dialog->days[i]->amount->text, amounts[i]);
        EXPECT_EQ(dialog->days[i]->IsTaken(), i < 2) << i;
        EXPECT_EQ(dialog->days[i]->IsToday(), i == 2) << i;
    }
    EXPECT_TRUE(dialog->days[2]->todayLight->node()->activeSelf());
    EXPECT_TRUE(dialog->days[0]->tick->node()->activeSelf());
    // A video that is not completed pays nothing; the buttons stay.
    int32_t before = CurrencyController::GetRuby();
    dialog->adBtn->Click();
    AnswerVideo(false);
    EXPECT_EQ(CurrencyController::GetRuby(), before);
    EXPECT_TRUE(dialog->buttons->activeSelf());
    dialog->adBtn->Click();
    AnswerVideo(true);
    EXPECT_EQ(CurrencyController::GetRuby(), before + 40);
    EXPECT_EQ(SignDayNum(), 3);
    EXPECT_FALSE(dialog->buttons->activeSelf());
    EXPECT_TRUE(dialog->tip->activeSelf());
    EXPECT_TRUE(dialog->days[2]->IsTaken());
    auto events = Events("签到");
    ASSERT_EQ(events.size(), 2u);  // one per video request, never "正常签到"
    EXPECT_EQ(events[0].at("类型"), "视频双倍");
    EXPECT_EQ(events[1].at("类型"), "视频双倍");
    // Taken today: the sign button does nothing more.
    dialog->signBtn->Click();
    EXPECT_EQ(CurrencyController::GetRuby(), before + 40);
}

TEST_F(DailySignTest, ClockMovedBackStaysTaken) {
    At(10, 12);
    StartDaily();
    ASSERT_TRUE(SignToday());
    At(9, 12);
    RestartDaily();
    EXPECT_EQ(Sign().Status(), DailyStatus::AlreadyGet);
    EXPECT_FALSE(Sign().CanSign());
    EXPECT_FALSE(Home()->signRedPoint->activeSelf());
    DailySignDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Status(), DailyStatus::AlreadyGet);
    EXPECT_EQ(dialog->Today(), nullptr);
    int32_t before = CurrencyController::GetRuby();
    dialog->SignClick(true);
    EXPECT_EQ(CurrencyController::GetRuby(), before);
    EXPECT_EQ(SignDayNum(), 1);
}

// A table shorter than seven days, or with amounts that are not whole non-negative numbers: those
// days pay 0, each logged once at start-up; the other days pay as written.
TEST_F(DailySignTest, ShortOrBadRewardTablePaysZeroForThoseDays) {
    PatchConfig("SignReward", R"({"1": 5, "2": -3, "3": "lots", "4": 7})");
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view t) {
        if (l == engine::LogLevel::Error && t.find("SignReward") != std::string_view::npos)
            errors.emplace_back(t);
    });
    At(1, 12);
    StartDaily();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 5u);  // days 2, 3, 5, 6, 7
    int expected[] = {5, 0, 0, 7, 0, 0, 0};
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(Sign().GetReward(day), expected[day - 1]) << day;
    int32_t before = CurrencyController::GetRuby();
    At(2, 12);
    RestartDaily();
    ASSERT_TRUE(SignToday());  // day 1
    At(3, 12);
    RestartDaily();
    ASSERT_TRUE(SignToday());  // day 2: 0, never negative
    EXPECT_EQ(CurrencyController::GetRuby(), before + 5);
    EXPECT_EQ(SignDayNum(), 2);
}

}  // namespace
