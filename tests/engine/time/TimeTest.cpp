// Time reads the live engine's clock, and a clock that never advances when there is none.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

TEST(TimeStatics, FollowTheLiveEngineAndFallBackWhenItIsGone) {
    EXPECT_EQ(Time::frameCount(), 0);
    {
        auto first = std::make_unique<Engine>();
        first->clock().SetTimeScale(2.0f);
        first->Step(0.25f);
        EXPECT_EQ(Time::frameCount(), 1);
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
        EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.25f);
        EXPECT_EQ(&Time::clock(), &first->clock());
        // A refused second engine leaves Time on the first one.
        EXPECT_THROW(Engine second, std::logic_error);
        EXPECT_EQ(&Time::clock(), &first->clock());
    }
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Engine next;
    EXPECT_EQ(&Time::clock(), &next.clock());
    next.Step(0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::time(), 0.1f);
}

}  // namespace
