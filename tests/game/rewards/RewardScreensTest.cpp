// Every reward screen builds from its template without an error line or a template warning (the
// fixture loads no text tables, so missing-text warnings are expected).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/hangar/GiftBox.h"
#include "game/rewards/FiveRate.h"
#include "game/rewards/FlyerDialog.h"
#include "game/rewards/FreeUpgrade.h"
#include "game/rewards/GiftBoxDialog.h"
#include "game/rewards/LevelUpBonus.h"
#include "game/rewards/ShopDialog.h"
#include "tests/game/rewards/RewardsFixture.h"

using namespace rewardstest;

namespace {

class RewardScreensTest : public RewardsFixture {};

TEST_F(RewardScreensTest, EachScreenBuildsCleanlyOverTheHangar) {
    game::Utils::SetUnlockedPlaneLevel(12);
    game::Utils::SetReturnedPlane();
    StartOnStack();
    struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"shop", [] { game::ShopDialog::Show(); }},
        {"free upgrade", [this] { game::FreeUpgrade::Show(2, Put(0, 3), true); }},
        {"level-up bonus", [] { game::LevelUpBonus::Show(5); }},
        {"gift box", [this] { game::GiftBoxDialog::Show(Home()->SpawnABox(Place(1), 3, true)); }},
        {"flyer", [] { game::FlyerDialog::Show(); }},
        {"five-fold badge", [] { game::FiveRate::Show(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        c.open();
        Frames(2);
        EXPECT_TRUE(DialogOpen());
        std::string lines;
        for (const auto& l : log.Lines())
            if ((l.level == engine::LogLevel::Error && l.text.find("本地化字符串") == std::string::npos) ||
                l.text.find("Template") != std::string::npos)
                lines += "\n  " + l.text;
        EXPECT_TRUE(lines.empty()) << lines;
        menu->Back(true);
        Frames(1);
        EXPECT_FALSE(DialogOpen());
    }
}

}  // namespace
