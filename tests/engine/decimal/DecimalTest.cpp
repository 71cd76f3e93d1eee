#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <unordered_set>

#include "engine/decimal/decimal.h"

using engine::decimal;

namespace {

// Uses EXPECT because gtest's fatal ASSERT cannot be used in a function that returns a value. On
// bad text the test is marked failed and goes on with a default decimal.
decimal D(const char* text) {
    auto d = decimal::Parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(decimal());
}

// 2^96 - 1, the largest whole number the type holds. It is odd, which matters wherever a tie
// rounds to even.
const char* kMax = "79228162514264337593543950335";

enum class Op { Add, Sub, Mul, Div };

// Operands are text so that their scale is part of the case: 1.5 and 1.50 are equal but can give
// results with different trailing zeros.
struct ArithCase {
    const char* a;
    Op op;
    const char* b;
    const char* expected;  // nullptr: overflow
};

class DecimalArithmetic : public ::testing::TestWithParam<ArithCase> {};

TEST_P(DecimalArithmetic, ExactTextOrOverflow) {
    const ArithCase& c = GetParam();
    decimal a = D(c.a), b = D(c.b), r;
    bool ok = false;
    switch (c.op) {
        case Op::Add:
            ok = decimal::TryAdd(a, b, r);
            break;
        case Op::Sub:
            ok = decimal::TrySubtract(a, b, r);
            break;
        case Op::Mul:
            ok = decimal::TryMultiply(a, b, r);
            break;
        case Op::Div:
            ok = decimal::TryDivide(a, b, r);
            break;
    }
    if (c.expected == nullptr) {
        EXPECT_FALSE(ok) << c.a << " op " << c.b << " gave " << r.ToString();
    } else {
        ASSERT_TRUE(ok) << c.a << " op " << c.b;
        EXPECT_EQ(r.ToString(), c.expected) << c.a << " op " << c.b;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DecimalArithmetic,
    ::testing::Values(
        // multiplication keeps the scale sum while it fits
        ArithCase{"1.10", Op::Mul, "1.10", "1.2100"},
        ArithCase{"3.3333333333333333333333333333", Op::Mul, "3", "10.000000000000000000000000000"},
        ArithCase{"0.0000000000000000000000000001", Op::Mul, "0.5", "0.0000000000000000000000000000"},
        ArithCase{"0.0000000000000000000000000003", Op::Mul, "0.5", "0.0000000000000000000000000002"},
        ArithCase{"0.00000000000000000000000000015", Op::Mul, "1", "0.0000000000000000000000000002"},
        ArithCase{"-2", Op::Mul, "-3.5", "7.0"}, ArithCase{"-2", Op::Mul, "3.5", "-7.0"},
        ArithCase{kMax, Op::Mul, "1.0", kMax}, ArithCase{kMax, Op::Mul, "2", nullptr},
        ArithCase{"1.17", Op::Mul, "100", "117.00"},
        // addition aligns to the larger scale and rounds half to even when it must drop digits
        ArithCase{"10", Op::Add, "0.0000000000000000000000000015", "10.000000000000000000000000002"},
        ArithCase{"10", Op::Add, "0.0000000000000000000000000025", "10.000000000000000000000000002"},
        ArithCase{"0.0000000000000000000000000001", Op::Mul, "2.5000001", "0.0000000000000000000000000003"},
        ArithCase{kMax, Op::Add, "0.49", kMax}, ArithCase{kMax, Op::Add, "0.5", nullptr},
        ArithCase{kMax, Op::Add, "1", nullptr}, ArithCase{"1.5", Op::Add, "1.50", "3.00"},
        ArithCase{"-3", Op::Add, "5", "2"}, ArithCase{"5", Op::Sub, "7.5", "-2.5"},
        ArithCase{"2.00", Op::Sub, "2", "0.00"},
        ArithCase{"-"
                  "79228162514264337593543950335",
                  Op::Sub, "1", nullptr},
        // division: exact quotients keep the dividend's scale, others fill 28 digits
        ArithCase{"1", Op::Div, "3", "0.3333333333333333333333333333"},
        ArithCase{"2", Op::Div, "3", "0.6666666666666666666666666667"},
        ArithCase{"10", Op::Div, "3", "3.3333333333333333333333333333"},
        ArithCase{"1.00", Op::Div, "2", "0.50"}, ArithCase{"1", Op::Div, "4", "0.25"},
        ArithCase{"1", Op::Div, "0.01", "100"}, ArithCase{"-7", Op::Div, "2", "-3.5"},
        ArithCase{kMax, Op::Div, "0.1", nullptr}, ArithCase{"1", Op::Div, "0", nullptr}));

TEST(Decimal, OperatorsThrowWhereTryFormsFail) {
    EXPECT_THROW(decimal::MaxValue() + decimal(1), engine::DecimalOverflow);
    EXPECT_THROW(decimal::MaxValue() * decimal(2), engine::DecimalOverflow);
    // Here division by zero has its own exception type, apart from overflow.
    EXPECT_THROW(decimal(1) / decimal(0), engine::DecimalDivideByZero);
    EXPECT_EQ((D("1.10") * D("1.10")).ToString(), "1.2100");
    decimal acc = 0;
    for (int i = 0; i < 10; ++i) acc += D("0.1");
    // The sum is exact, where binary floating point would drift, and it takes the scale of 0.1,
    // hence 1.0 and not 1.
    EXPECT_EQ(acc.ToString(), "1.0");
}

TEST(Decimal, TruncateDropsFractionTowardZero) {
    EXPECT_EQ(decimal::Truncate(D("-2.7")).ToString(), "-2");
    EXPECT_EQ(decimal::Truncate(D("1.50")).ToString(), "1");
    // The result is plain 0: the minus sign does not survive when nothing but zero is left.
    EXPECT_EQ(decimal::Truncate(D("-0.9")).ToString(), "0");
    EXPECT_EQ(decimal::Truncate(D("123456789.999999")).Scale(), 0);
}

TEST(Decimal, ComparisonIgnoresScaleAndSignOfZero) {
    EXPECT_EQ(D("1.5"), D("1.50"));
    EXPECT_EQ(D("-0.00"), D("0"));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("-2"), D("-1.999"));
    EXPECT_GT(D(kMax), D("79228162514264337593543950334"));
    // The literal has 30 digits; its .9 cannot be kept, so ...334.9 becomes ...335, the maximum.
    EXPECT_EQ(D(kMax), D("79228162514264337593543950334.9"));  // parse rounds to 29 digits
    EXPECT_LT(D("0.0000000000000000000000000001"), D("0.0000000000000000000000000002"));
    std::unordered_set<decimal> set{D("1.5"), D("1.50"), D("1.500")};
    // Equal values must also hash alike whatever their scale, or the set would keep three entries.
    EXPECT_EQ(set.size(), 1u);
}

// The expected text is what ToString gives back, so it also shows which trailing zeros and signs
// survive parsing.
struct TextCase {
    const char* input;
    const char* expected;  // nullptr: no value
};

class DecimalParse : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecimalParse, InvariantNumberStyle) {
    auto d = decimal::Parse(GetParam().input);
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(d.has_value()) << GetParam().input;
    } else {
        ASSERT_TRUE(d.has_value()) << GetParam().input;
        EXPECT_EQ(d->ToString(), GetParam().expected);
    }
}

// White space is accepted around a number but not inside it, and a bare sign or point is no
// number. In 7922816251426433759354395033.55, keeping one decimal gives exactly the maximum's
// digits with a 5 left over. That tie would round up past 96 bits, so both decimals go and the
// result ends in 5034. At 28 decimals, a last part of 1.5 or 2.5 becomes 2, while 2.51 becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalParse,
    ::testing::Values(TextCase{" 1.50 ", "1.50"}, TextCase{"\t-0.001\r\n", "-0.001"}, TextCase{"+7", "7"},
                      TextCase{"-0", "0"}, TextCase{"5.", "5"}, TextCase{".25", "0.25"},
                      TextCase{"79228162514264337593543950335", "79228162514264337593543950335"},
                      TextCase{"79228162514264337593543950336", nullptr},
                      TextCase{"7922816251426433759354395033.55", "7922816251426433759354395034"},
                      TextCase{"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
                      TextCase{"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
                      TextCase{"0.000000000000000000000000000251", "0.0000000000000000000000000003"},
                      TextCase{"1e5", nullptr}, TextCase{"1,000", nullptr}, TextCase{"", nullptr},
                      TextCase{"-", nullptr}, TextCase{".", nullptr}, TextCase{"1.2.3", nullptr},
                      TextCase{"1 2", nullptr}, TextCase{"0x10", nullptr}));

struct FormatCase {
    const char* value;
    const char* format;
    const char* expected;
};

class DecimalCustomFormat : public ::testing::TestWithParam<FormatCase> {};

// Formatting has its own tie rule: 2.5 shows as 3, where arithmetic would round that tie to 2.
TEST_P(DecimalCustomFormat, RoundsHalfAwayFromZero) {
    EXPECT_EQ(D(GetParam().value).ToString(GetParam().format), GetParam().expected)
        << GetParam().value << " " << GetParam().format;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DecimalCustomFormat,
    ::testing::Values(FormatCase{"2.345", "0.00", "2.35"}, FormatCase{"2.5", "0", "3"},
                      FormatCase{"-0.5", "0", "-1"}, FormatCase{"-0.001", "0.00", "0.00"},
                      FormatCase{"999.5", "0", "1000"}, FormatCase{"1.5", "0.00", "1.50"},
                      FormatCase{"0.004", "0.00", "0.00"}, FormatCase{"-0.4", "0", "0"},
                      FormatCase{"12", "0.00", "12.00"}, FormatCase{"2.344999", "0.00", "2.34"},
                      FormatCase{"79228162514264337593543950335", "0", "79228162514264337593543950335"}));

// Holds the bit pattern instead of a float literal, so a row can name one exact value, including
// infinity and NaN.
struct BinaryCase {
    std::uint32_t floatBits;
    const char* expected;  // nullptr: overflow
};

class DecimalFromFloat : public ::testing::TestWithParam<BinaryCase> {};

// A float carries about seven reliable decimal digits, so the conversion rounds there and does not
// spell out the exact binary value.
TEST_P(DecimalFromFloat, SevenSignificantDigits) {
    float f = std::bit_cast<float>(GetParam().floatBits);
    auto d = decimal::TryFromFloat(f);
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(d.has_value()) << f;
    } else {
        ASSERT_TRUE(d.has_value()) << f;
        EXPECT_EQ(d->ToString(), GetParam().expected) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bits, DecimalFromFloat,
    ::testing::Values(BinaryCase{std::bit_cast<std::uint32_t>(1234.5678f), "1234.568"},
                      BinaryCase{std::bit_cast<std::uint32_t>(16777216.0f), "16777220"},
                      BinaryCase{std::bit_cast<std::uint32_t>(1234568.5f), "1234568"},
                      BinaryCase{0x3F95C28Fu /* 1.17f */, "1.17"},
                      BinaryCase{std::bit_cast<std::uint32_t>(1.0f - 0.05f), "0.95"},
                      BinaryCase{std::bit_cast<std::uint32_t>(-1.17f), "-1.17"},
                      BinaryCase{std::bit_cast<std::uint32_t>(0.5f), "0.5"},
                      BinaryCase{std::bit_cast<std::uint32_t>(100.0f), "100"},
                      BinaryCase{std::bit_cast<std::uint32_t>(1e-30f), "0"},
                      BinaryCase{std::bit_cast<std::uint32_t>(1e28f) /* 9.99999944e27 */,
                                 "9999999000000000000000000000"},
                      BinaryCase{std::bit_cast<std::uint32_t>(1e30f), nullptr},
                      BinaryCase{0x7F800000u /* +inf */, nullptr}, BinaryCase{0x7FC00000u /* NaN */, nullptr},
                      // the steps of the rule one by one: a rounding carry to 8 digits keeps its
                      // last zero (strip stops at 6), p = -1 below 1e7 is kept at 0, p < 0 scales
                      // back, scale capped at 28, below 1e-28 is 0, 2^96 overflows
                      BinaryCase{0x1E3CE508u /* 1e-20f */, "0.000000000000000000010"},
                      BinaryCase{0x4B18967Fu /* 9999999f */, "9999999"},
                      BinaryCase{0x4B3C614Eu /* 12345678f */, "12345680"},
                      BinaryCase{0x3901742Eu /* 0.000123456789f */, "0.0001234568"},
                      BinaryCase{0x3727C5ACu /* 1e-5f */, "0.000010"},
                      BinaryCase{0x10FD87B6u /* 1e-28f */, "0.0000000000000000000000000001"},
                      BinaryCase{0x102C6686u /* 3.4e-29f */, "0"},
                      BinaryCase{0x6F800000u /* 2^96 */, nullptr}));

// The 64-bit counterpart, again with exact bits so that neighbours of a limit can be told apart.
struct DoubleBinaryCase {
    std::uint64_t bits;
    const char* expected;  // nullptr: overflow
};

class DecimalFromDouble : public ::testing::TestWithParam<DoubleBinaryCase> {};

TEST_P(DecimalFromDouble, FifteenSignificantDigits) {
    double v = std::bit_cast<double>(GetParam().bits);
    auto d = decimal::TryFromDouble(v);
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(d.has_value()) << v;
    } else {
        ASSERT_TRUE(d.has_value()) << v;
        EXPECT_EQ(d->ToString(), GetParam().expected) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bits, DecimalFromDouble,
    ::testing::Values(
        DoubleBinaryCase{0x3BC79CA10C924223ull /* 1e-20 */, "0.00000000000000000001"},
        DoubleBinaryCase{0x430C6BF52633FFF8ull /* 999999999999999 */, "999999999999999"},
        DoubleBinaryCase{0x430C6BF52633FFFCull /* 999999999999999.5 */, "1000000000000000"},
        DoubleBinaryCase{0x43B12210F47DE981ull /* 1.2345678901234568e18 */, "1234567890123460000"},
        DoubleBinaryCase{0x45EFFFFFFFFFFFFFull /* largest below 2^96 */, "79228162514264300000000000000"},
        DoubleBinaryCase{0x40FE240C9FCB68CDull /* 123456.78901234567 */, "123456.789012346"},
        DoubleBinaryCase{0x3CE6849B86A12B9Bull /* 2.5e-15 */, "0.0000000000000025"},
        DoubleBinaryCase{0x3A1FB0F6BE506019ull /* 1e-28 */, "0.0000000000000000000000000001"},
        DoubleBinaryCase{0x3A0FB0F6BE506019ull /* 5e-29 */, "0"},
        DoubleBinaryCase{0x45F0000000000000ull /* 2^96 */, nullptr}));

TEST(Decimal, FromDoubleFifteenSignificantDigits) {
    // The double sum is about 0.30000000000000004; its error lies past the fifteenth digit and
    // vanishes.
    EXPECT_EQ(decimal::FromDouble(0.1 + 0.2).ToString(), "0.3");
    EXPECT_EQ(decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
    EXPECT_EQ(decimal::FromDouble(-2.5).ToString(), "-2.5");
    EXPECT_EQ(decimal::FromDouble(1e20).ToString(), "100000000000000000000");
    EXPECT_FALSE(decimal::TryFromDouble(1e30).has_value());
    // The same value gives no result from the Try form and an exception from the plain one.
    EXPECT_THROW(decimal::FromDouble(1e30), engine::DecimalOverflow);
}

TEST(Decimal, ConversionsOut) {
    // The fraction is cut toward zero, not rounded to -13.
    EXPECT_EQ(D("-12.9").TryToInt64(), -12);
    // The fraction goes before the range is judged, so this still fits, while the next whole
    // number, 2^63, does not. On the negative side -2^63 is still valid.
    EXPECT_EQ(D("9223372036854775807.5").TryToInt64(), INT64_MAX);
    EXPECT_FALSE(D("9223372036854775808").TryToInt64().has_value());
    EXPECT_EQ(D("-9223372036854775808").TryToInt64(), INT64_MIN);
    EXPECT_DOUBLE_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(decimal::MinValue().ToString(), "-79228162514264337593543950335");
}

}  // namespace
