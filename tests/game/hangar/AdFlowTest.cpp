// The shared rewarded-video flow and the paced interstitial, through the hangar screen's seams.
#include <gtest/gtest.h>

#include "framework/json/JToken.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/GameData.h"
#include "game/hangar/Utils.h"
#include "tests/game/hangar/HangarFixture.h"

namespace {

using hangartest::HangarFixture;

class AdFlowTest : public HangarFixture {
protected:
    // Runs ShowVideoAt and answers it with text (an answer object, or "" for no object).
    int Watch(const std::string& placement, const std::string& answer, int answers = 1) {
        int paid = 0, started = 0;
        game::Utils::ShowVideoAt(
            placement, [&] { ++paid; }, [&] { ++started; });
        if (!rec.videoFinish) return -1;
        EXPECT_EQ(started, 1);
        framework::JObjectPtr obj = answer.empty() ? nullptr : framework::JObject::Parse(answer);
        for (int i = 0; i < answers; ++i) rec.videoFinish(obj);
        rec.videoFinish = nullptr;
        return paid;
    }
};

TEST_F(AdFlowTest, PaysOnlyForATrueStatusAndOnlyOnce) {
    Start();
    const std::string notComplete = framework::LocalizedUtil::t("Watch_Ad_Not_Complete");
    struct Case {
        const char* answer;
        int answers;
        int paid;
    } cases[] = {
        {R"({"Status":true})", 1, 1},
        {R"({"Status":true})", 2, 1},
        {R"({"Status":false})", 1, 0},
        {R"({"Status":"true"})", 1, 0},
        {R"({"Status":1})", 1, 0},
        {R"({})", 1, 0},
        {"", 1, 0},
    };
    for (const Case& c : cases) {
        rec.toasts.clear();
        EXPECT_EQ(Watch("ADPlace_5", c.answer, c.answers), c.paid) << c.answer;
        std::vector<std::string> tips;
        if (!c.paid) tips.push_back(notComplete);
        EXPECT_EQ(rec.toasts, tips) << c.answer;
    }
    // Readiness is always asked of the shared placement; the video goes to its own.
    EXPECT_EQ(rec.videoReadyAsked.back(), "");
    EXPECT_EQ(rec.videos.back(), "ADPlace_5");
}

TEST_F(AdFlowTest, NoVideoReadyShowsTheTipAndStartsNothing) {
    Start();
    rec.videoReady = false;
    int paid = 0;
    game::Utils::ShowVideo([&] { ++paid; });
    EXPECT_TRUE(rec.videos.empty());
    EXPECT_EQ(paid, 0);
    ASSERT_EQ(rec.toasts.size(), 1u);
    EXPECT_EQ(rec.toasts[0], framework::LocalizedUtil::t("WatchAd_NoVideo"));
}

TEST_F(AdFlowTest, InterstitialsFollowThePacingTable) {
    Start();
    rec.channelAdTable = framework::JObject::Parse(R"({"merge": 3})");
    game::GameData::OnConfigChange();
    int finished = 0;
    for (int i = 0; i < 5; ++i) game::Utils::ShowInter("merge", nullptr, [&] { ++finished; });
    game::Utils::ShowInter("openBox");
    // The third merge request shows one; refused requests call nothing.
    EXPECT_EQ(rec.inters, (std::vector<std::string>{"merge", "openBox"}));
    EXPECT_EQ(finished, 1);

    rec.channelAdTable = nullptr;
    game::GameData::OnConfigChange();
    rec.inters.clear();
    for (int i = 0; i < 3; ++i) game::Utils::ShowInter("merge");
    EXPECT_EQ(rec.inters.size(), 3u);
}

}  // namespace
