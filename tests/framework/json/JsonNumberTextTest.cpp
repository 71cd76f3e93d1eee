#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/text/NumberFormat.h"
#include "framework/json/JToken.h"
#include "framework/json/JsonReader.h"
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

// The reader computes short fractions itself; it must give the double from_chars gives, bit for bit,
// on both sides of its short path (19 digits, 2^53, powers of ten past 22, exponent forms).
TEST(JsonNumberText, FractionsReadAsFromChars) {
    std::vector<std::string> texts = {"0.0",
                                      "-0.0",
                                      "0e5",
                                      "-0E-3",
                                      "1.5",
                                      "12.35",
                                      "0.1",
                                      "0.3",
                                      "9007199254740992.0",
                                      "9007199254740993.0",
                                      "9007199254740993e0",
                                      "1234567890123456789.5",
                                      "0.0000000000000000001",
                                      "123.456e-20",
                                      "1e22",
                                      "1e23",
                                      "1e-22",
                                      "1e-23",
                                      "4.35E+15",
                                      "1.79769313486231E+308",
                                      "2.2250738585072014e-308",
                                      "5e-324",
                                      "1e0000",
                                      "17.0e+000"};
    std::mt19937_64 rng(20270104);
    for (int i = 0; i < 100000; ++i) {
        std::string t = rng() % 2 ? "-" : "";
        std::string digits = std::to_string(rng() >> (rng() % 64));
        const size_t dot = rng() % (digits.size() + 1);
        t += dot == 0 ? "0" : digits.substr(0, dot);
        t += "." + (dot == digits.size() ? "0" : digits.substr(dot));
        if (rng() % 2) t += (rng() % 2 ? "e" : "E-") + std::to_string(rng() % 40);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        double expected = 0;
        std::from_chars(t.data(), t.data() + t.size(), expected);
        const auto item =
            framework::JsonReader::Read("[" + t + "]", framework::JsonReader::Fractions::Double);
        const double read = (*item)[0]->AsDouble();
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << t;
    }
}

}  // namespace
