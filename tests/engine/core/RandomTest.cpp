/*
 * Checks how raw 32-bit draws become numbers in a range, and that seeds make sequences repeatable.
 * Float ranges are closed at both ends, while integer ranges leave out the upper end and fall back
 * to the minimum when empty or reversed. Separate generators depend on their seed alone; the
 * shared one goes back to its start through ResetStatics.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Random.h"

using engine::Random;

namespace {

TEST(RandomRanges, FloatMappingReachesBothEnds) {
    struct Case {
        float min, max;
    };
    // Includes a zero-width range and a reversed one, where 0 still maps to the first bound, 5,
    // and the largest draw to -5.
    for (Case c : {Case{0.0f, 1.0f}, Case{-3.5f, 2.25f}, Case{10.0f, 10.0f}, Case{5.0f, -5.0f}}) {
        EXPECT_EQ(Random::MapToRange(0u, c.min, c.max), c.min);
        EXPECT_EQ(Random::MapToRange(0xFFFFFFFFu, c.min, c.max), c.max);
        float mid = Random::MapToRange(0x80000000u, c.min, c.max);
        // The tolerance grows with the width: for 5 to -5 it is 1e-5 * 11.
        EXPECT_NEAR(mid, (c.min + c.max) / 2, 1e-5f * (1 + std::abs(c.max - c.min)));
    }
}

TEST(RandomRanges, FloatDrawsStayInsideClosedRange) {
    Random r(7);
    for (int i = 0; i < 20000; ++i) {
        float v = r.NextRange(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomRanges, IntegerUpperEndIsExcludedAndEveryValueAppears) {
    struct Case {
        int min, max;
    };
    Random r(42);
    for (Case c : {Case{0, 2}, Case{-3, 4}, Case{100, 101}, Case{0, 7}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = r.NextRange(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // For -3 to 4 the set must hold the seven values -3 to 3.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
    }
}

TEST(RandomRanges, EmptyOrReversedIntegerRangeGivesMin) {
    Random r(1);
    EXPECT_EQ(r.NextRange(5, 5), 5);
    EXPECT_EQ(r.NextRange(5, 2), 5);
}

TEST(RandomRanges, WideIntegerRangeDoesNotOverflow) {
    Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, 2^32 - 1, does not fit in an int.
        int v = r.NextRange(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomSeeding, SameSeedRepeatsAndResetRestoresSharedSequence) {
    Random a(99), b(99), c(100);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.NextUInt());
        sb.push_back(b.NextUInt());
        sc.push_back(c.NextUInt());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);

    engine::Engine::ResetStatics();
    int first = Random::Range(0, 1000000);
    // A float draw in between moves the shared sequence on, so the last check passes only if the
    // reset really rewinds it.
    Random::Range(0.0f, 1.0f);
    engine::Engine::ResetStatics();
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

}  // namespace
