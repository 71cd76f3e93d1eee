// The arcade shooter through the automation driver: --scene Game starts it, dump shows the ship,
// the weapon, the enemies and the score, and the pointer commands steer it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Driver.h"
#include "engine/time/SystemClock.h"
#include "tests/support/TempDir.h"

namespace {

class ShooterDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::GameSettings settings;
        settings.dataDir = dir.Path();
        settings.seed = 5;
        settings.scene = "Game";
        driver = std::make_unique<app::Driver>(settings);
        auto ready = driver->Boot();
        ASSERT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
        EXPECT_TRUE((*ready)["interactive"]->OptBool(false));
    }
    void TearDown() override {
        driver.reset();
        engine::SystemClock::UseSystem();
    }
    framework::JObjectPtr Do(const std::string& line) {
        framework::JObjectPtr r = driver->ExecuteLineResult(line);
        EXPECT_TRUE(r && (*r)["ok"]->OptBool(false)) << line << " -> " << (r ? r->ToString() : "null");
        return r;
    }
    framework::JTokenPtr Shooter() { return (*Do(R"({"cmd":"dump"})"))["shooter"]; }
    testsupport::TempDir dir;
    std::unique_ptr<app::Driver> driver;
};

TEST_F(ShooterDriverTest, DumpFollowsTheFightAndThePointerSteersTheShip) {
    auto s = Shooter();
    ASSERT_FALSE(s->IsNull());
    EXPECT_EQ((*s)["weaponType"]->OptString(), "Line");
    EXPECT_EQ((*s)["weaponLevel"]->OptInt(0), 1);
    EXPECT_EQ((*s)["score"]->OptInt(-1), 0);
    EXPECT_FALSE((*s)["pressed"]->OptBool(true));
    EXPECT_NEAR((*(*s)["ship"])[1]->OptDouble(0), -3.5, 1e-6);
    EXPECT_TRUE((*Do(R"({"cmd":"dump"})"))["places"]->IsNull());  // no hangar in this run

    Do(R"({"cmd":"press","at":{"world":[1.5,-2]}})");
    Do(R"({"cmd":"tap","path":"Game/Canvas/Controls/Promote"})");
    Do(R"({"cmd":"tap","path":"Game/Canvas/Controls/Promote"})");
    Do(R"({"cmd":"press","at":{"world":[1.5,-2]}})");
    Do(R"({"cmd":"advance","seconds":12})");
    s = Shooter();
    EXPECT_TRUE((*s)["pressed"]->OptBool(false));
    EXPECT_DOUBLE_EQ((*s)["timeScale"]->OptDouble(0), 1.0);
    EXPECT_EQ((*s)["weaponLevel"]->OptInt(0), 3);
    EXPECT_NEAR((*(*s)["ship"])[0]->OptDouble(0), 1.5, 1e-3);
    EXPECT_NEAR((*(*s)["ship"])[1]->OptDouble(0), -2.0, 1e-3);
    EXPECT_GT((*s)["score"]->OptInt(0), 0);
    EXPECT_GE((*s)["enemiesAlive"]->OptInt(-1), 0);

    Do(R"({"cmd":"release"})");
    s = Shooter();
    EXPECT_FALSE((*s)["pressed"]->OptBool(true));
    EXPECT_NEAR((*s)["timeScale"]->OptDouble(0), 0.01, 1e-6);
    Do(R"({"cmd":"tap","path":"Game/Canvas/Controls/Switch"})");  // a tap: down then up
    s = Shooter();
    EXPECT_EQ((*s)["weaponType"]->OptString(), "Laser");
    EXPECT_EQ((*s)["weaponLevel"]->OptInt(0), 1);  // no Laser 3: the first
    EXPECT_NEAR((*s)["timeScale"]->OptDouble(0), 0.01, 1e-6);
    auto shot = Do(R"({"cmd":"screenshot","file":")" + (dir.Path() / "fight.png").string() + R"("})");
    EXPECT_EQ((*shot)["width"]->OptInt(0), 1080);
}

}  // namespace
