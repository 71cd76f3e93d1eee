#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/text/NumberFormat.h"
#include "framework/json/JsonWriter.h"

using framework::JsonWriter;

namespace {

// What the writer must produce for a number: the general format, with ".0" after a whole one.
std::string Expected(std::string text) {
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}

template <typename T>
std::string Written(T v) {
    JsonWriter w;
    w.Write(v);
    return w.Text();
}

// The writer formats most numbers on its own; it must agree with the general format everywhere,
// including at the edges of its short path (grid spacing, exponent switches, subnormals).
TEST(JsonNumberText, FloatsMatchTheGeneralFormat) {
    const float edges[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           1e-5f,
                           0.0001f,
                           9999999.0f,
                           1e7f,
                           12345678.0f,
                           16777216.0f,
                           1.0f / 3,
                           3.402823466e38f,
                           -3.402823466e38f,
                           1.17549435e-38f,
                           1.4e-45f,
                           8.589973e9f,
                           0.3f,
                           2.5f,
                           170.5f,
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float v : edges) EXPECT_EQ(Written(v), Expected(engine::NumberFormat::General(v))) << v;
    std::mt19937 rng(20270104);
    for (int i = 0; i < 200000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        ASSERT_EQ(Written(v), Expected(engine::NumberFormat::General(v))) << std::bit_cast<std::uint32_t>(v);
    }
    // Short decimals, the usual content of stored documents, and exact eighths up to the 7-digit edge.
    for (int i = -20000; i < 20000; ++i) {
        for (float v : {static_cast<float>(i) / 100.0f, static_cast<float>(i) / 1000.0f,
                        static_cast<float>(i) * 0.7f + 0.03f, static_cast<float>(i) * 61.3f + 0.001f})
            ASSERT_EQ(Written(v), Expected(engine::NumberFormat::General(v))) << v;
    }
    for (int i = 0; i < 40000; ++i) {
        for (float v : {static_cast<float>(i) / 8.0f, (static_cast<float>(i) + 9999000.0f) / 8.0f}) {
            ASSERT_EQ(Written(v), Expected(engine::NumberFormat::General(v))) << i;
            ASSERT_EQ(Written(-v), Expected(engine::NumberFormat::General(-v))) << i;
        }
    }
}

TEST(JsonNumberText, DoublesMatchTheGeneralFormat) {
    const double edges[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            0.1 + 0.2,
                            1e15,
                            999999999999999.0,
                            1e-5,
                            1e17,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            3.14159265358979,
                            1.0 / 3,
                            123456789012345678e30,
                            std::numeric_limits<double>::infinity()};
    for (double v : edges) EXPECT_EQ(Written(v), Expected(engine::NumberFormat::General(v))) << v;
    std::mt19937_64 rng(20270104);
    for (int i = 0; i < 200000; ++i) {
        const double v = std::bit_cast<double>(static_cast<std::uint64_t>(rng()));
        ASSERT_EQ(Written(v), Expected(engine::NumberFormat::General(v))) << std::bit_cast<std::uint64_t>(v);
    }
    for (int i = -20000; i < 20000; ++i) {
        const double v = static_cast<double>(i) / 1000.0;
        ASSERT_EQ(Written(v), Expected(engine::NumberFormat::General(v))) << i;
    }
}

}  // namespace
