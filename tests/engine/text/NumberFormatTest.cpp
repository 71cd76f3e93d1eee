#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"

using engine::NumberFormat;

namespace {

// The input is kept as raw bits so that extremes such as the largest float and the infinities are
// stated exactly, and the parsed result can be compared without tolerance.
struct FloatCase {
    std::uint32_t bits;
    const char* general;
    const char* roundTrip;
};

class FloatText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, GeneralAndRoundTrip) {
    float f = std::bit_cast<float>(GetParam().bits);
    EXPECT_EQ(NumberFormat::General(f), GetParam().general);
    EXPECT_EQ(NumberFormat::RoundTrip(f), GetParam().roundTrip);
    float back = 0;
    ASSERT_TRUE(NumberFormat::TryParseFloat(NumberFormat::RoundTrip(f), back));
    // NaN has many bit patterns, so for it a successful parse is enough.
    if (!std::isnan(f)) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), GetParam().bits);
    }
}

// General text keeps at most seven significant digits, while round-trip text may take nine: a
// third gives 0.3333333 and 0.333333343. The form switches to an exponent between 0.0001 and 1E-05
// at the small end, and at 1E+07 at the large end for general text. 12345678 has eight digits, so
// general text rounds it to 1.234568E+07 but round-trip text keeps it whole.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatText,
    ::testing::Values(FloatCase{std::bit_cast<std::uint32_t>(0.0001f), "0.0001", "0.0001"},
                      FloatCase{std::bit_cast<std::uint32_t>(1e-5f), "1E-05", "1E-05"},
                      FloatCase{std::bit_cast<std::uint32_t>(12345678.0f), "1.234568E+07", "12345678"},
                      FloatCase{std::bit_cast<std::uint32_t>(1e7f), "1E+07", "1E+07"},
                      FloatCase{std::bit_cast<std::uint32_t>(1.0f / 3), "0.3333333", "0.333333343"},
                      FloatCase{0x7F7FFFFFu /* float max */, "3.402823E+38", "3.40282347E+38"},
                      FloatCase{std::bit_cast<std::uint32_t>(1.5f), "1.5", "1.5"},
                      FloatCase{std::bit_cast<std::uint32_t>(-2.5f), "-2.5", "-2.5"},
                      FloatCase{std::bit_cast<std::uint32_t>(0.1f), "0.1", "0.1"},
                      FloatCase{std::bit_cast<std::uint32_t>(1234567.0f), "1234567", "1234567"},
                      // an exact tie at the seventh digit rounds away from zero
                      FloatCase{std::bit_cast<std::uint32_t>(1234568.5f), "1234569", "1234568.5"},
                      FloatCase{0u, "0", "0"}, FloatCase{0x7F800000u, "Infinity", "Infinity"},
                      FloatCase{0xFF800000u, "-Infinity", "-Infinity"}));

struct DoubleCase {
    std::uint64_t bits;
    const char* general;
    const char* roundTrip;
};

class DoubleText : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleText, GeneralAndRoundTrip) {
    double d = std::bit_cast<double>(GetParam().bits);
    EXPECT_EQ(NumberFormat::General(d), GetParam().general);
    EXPECT_EQ(NumberFormat::RoundTrip(d), GetParam().roundTrip);
    double back = 0;
    ASSERT_TRUE(NumberFormat::TryParseDouble(NumberFormat::RoundTrip(d), back));
    // Comparing bits is stricter than ==, which treats 0 and -0 as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DoubleText,
    ::testing::Values(
        DoubleCase{std::bit_cast<std::uint64_t>(1e39), "1E+39", "1E+39"},
        DoubleCase{std::bit_cast<std::uint64_t>(1e17), "1E+17", "1E+17"},
        DoubleCase{std::bit_cast<std::uint64_t>(1e14), "100000000000000", "100000000000000"},
        DoubleCase{std::bit_cast<std::uint64_t>(1e15), "1E+15", "1E+15"},
        DoubleCase{std::bit_cast<std::uint64_t>(0.1 + 0.2), "0.3", "0.30000000000000004"},
        DoubleCase{std::bit_cast<std::uint64_t>(std::numbers::pi), "3.14159265358979", "3.1415926535897931"},
        DoubleCase{std::bit_cast<std::uint64_t>(1700000000.25), "1700000000.25", "1700000000.25"},
        DoubleCase{std::bit_cast<std::uint64_t>(-0.000123), "-0.000123", "-0.000123"},
        DoubleCase{std::bit_cast<std::uint64_t>(5.0), "5", "5"},
        DoubleCase{std::bit_cast<std::uint64_t>(1234567890123456.0), "1.23456789012346E+15",
                   "1234567890123456"},
        DoubleCase{0x0000000000000001ull /* smallest subnormal */, "4.94065645841247E-324",
                   "4.94065645841247E-324"},
        // exact ties at the fifteenth digit round away from zero, odd or even
        DoubleCase{0x42D6BCC41E900020ull /* 100000000000000.5 */, "100000000000001", "100000000000000.5"},
        DoubleCase{0xC2D6BCC41E900060ull /* -100000000000001.5 */, "-100000000000002",
                   "-100000000000001.5"}));

TEST(NumberFormat, CompositeArgumentsUseTheirGeneralText) {
    EXPECT_EQ(NumberFormat::Format("{0}", 42), "42");
    EXPECT_EQ(NumberFormat::Format("{0}", 1.5f), "1.5");
    EXPECT_EQ(NumberFormat::Format("{0}", 1e7f), "1E+07");
    // Placeholders may come out of order and repeat, and a bool prints with a capital letter.
    EXPECT_EQ(NumberFormat::Format("{1} of {0}, {1}!", "x", true), "True of x, True!");
    // Doubled braces come out as single literal ones, so the first group is not a placeholder. The
    // decimal 2.345 is a tie at two places and rounds away from zero to 2.35.
    EXPECT_EQ(NumberFormat::Format("{{0}} {0:0.00}", *engine::decimal::Parse("2.345")), "{0} 2.35");
    EXPECT_EQ(NumberFormat::Format("Day {0:D2}", 7), "Day 07");
    // The minimum is written as a subtraction because 9223372036854775808 does not fit in a long
    // long before the minus sign is applied.
    EXPECT_EQ(NumberFormat::Format("{0}", -9223372036854775807LL - 1), "-9223372036854775808");
}

TEST(NumberFormat, CompositeWithMissingArgumentKeepsPlaceholderAndLogs) {
    engine::LogCapture log;
    // Two arguments allow indexes 0 and 1, so {2} stays as text while {0} is still replaced.
    EXPECT_EQ(NumberFormat::Format("{0} and {2}", 1, 2), "1 and {2}");
    EXPECT_EQ(NumberFormat::Format("open {0", 1), "open {0");
    // Each of the two bad formats logs one error, and neither throws.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST(NumberFormat, PaddingBeyondNinetyNineDigitsKeepsPlaceholderAndLogs) {
    EXPECT_EQ(NumberFormat::Format("{0:D99}", 7), std::string(98, '0') + "7");
    engine::LogCapture log;
    EXPECT_EQ(NumberFormat::Format("a {0:D100} b", 7), "a {0:D100} b");
    EXPECT_EQ(NumberFormat::Format("{0:d442000000}", 7), "{0:d442000000}");
    EXPECT_EQ(NumberFormat::Format("{0:D99999999999999999999}", 7), "{0:D99999999999999999999}");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

// Holds one text with its expected outcome at both widths. Where a flag is false, the value beside
// it is a filler that is not compared.
struct IntParseCase {
    const char* text;
    bool ok32;
    std::int32_t v32;
    bool ok64;
    std::int64_t v64;
};

class IntegerParse : public ::testing::TestWithParam<IntParseCase> {};

TEST_P(IntegerParse, SignBlanksAndRange) {
    const auto& c = GetParam();
    std::int32_t a = 0;
    std::int64_t b = 0;
    EXPECT_EQ(NumberFormat::TryParseInt32(c.text, a), c.ok32) << c.text;
    if (c.ok32) {
        EXPECT_EQ(a, c.v32);
    }
    EXPECT_EQ(NumberFormat::TryParseInt64(c.text, b), c.ok64) << c.text;
    if (c.ok64) {
        EXPECT_EQ(b, c.v64);
    }
}

// The rows sit on the edges of each range: 2147483648 is one too many for 32 bits but fine for 64,
// and 9223372036854775808 fails both, while its negative fits 64 bits. Outer blanks and one sign
// are accepted; inner blanks, a second sign, a lone sign and a decimal point are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerParse,
    ::testing::Values(IntParseCase{" -42 ", true, -42, true, -42}, IntParseCase{"+7", true, 7, true, 7},
                      IntParseCase{"2147483647", true, 2147483647, true, 2147483647},
                      IntParseCase{"-2147483648", true, INT32_MIN, true, INT32_MIN},
                      IntParseCase{"2147483648", false, 0, true, 2147483648LL},
                      IntParseCase{"9223372036854775808", false, 0, false, 0},
                      IntParseCase{"-9223372036854775808", false, 0, true, INT64_MIN},
                      IntParseCase{"4x", false, 0, false, 0}, IntParseCase{"", false, 0, false, 0},
                      IntParseCase{"-", false, 0, false, 0}, IntParseCase{"1.0", false, 0, false, 0},
                      IntParseCase{"--1", false, 0, false, 0}, IntParseCase{"1 2", false, 0, false, 0}));

TEST(NumberFormat, FloatingParse) {
    double d = 0;
    float f = 0;
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{" 1.5 ", true, 1.5},  {"-2e3", true, -2000}, {".5", true, 0.5},   {"5.", true, 5},
                 {"+1E-2", true, 0.01}, {"1e-400", true, 0},   {"1e400", false, 0}, {"inf", false, 0},
                 {"nan", false, 0},     {"1,5", false, 0},     {"1e", false, 0},    {"", false, 0},
                 {"0x1p3", false, 0},   {"1.2.3", false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(NumberFormat::TryParseDouble(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(d, c.value) << c.text;
        }
    }
    EXPECT_TRUE(NumberFormat::TryParseDouble("-Infinity", d));
    EXPECT_EQ(d, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(NumberFormat::TryParseDouble("NaN", d));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_TRUE(NumberFormat::TryParseDouble("3.5e38", d));
    EXPECT_FALSE(NumberFormat::TryParseFloat("3.5e38", f));
    EXPECT_TRUE(NumberFormat::TryParseFloat("3.4028235e38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
}

TEST(NumberFormat, BooleanParse) {
    bool b = false;
    // Case and outer blanks do not matter, but the word must be true or false; "1" and "yes" are
    // refused.
    EXPECT_TRUE(NumberFormat::TryParseBool(" TRUE ", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(NumberFormat::TryParseBool("fAlSe", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(NumberFormat::TryParseBool("yes", b));
    EXPECT_FALSE(NumberFormat::TryParseBool("1", b));
    EXPECT_FALSE(NumberFormat::TryParseBool("", b));
}

}  // namespace
