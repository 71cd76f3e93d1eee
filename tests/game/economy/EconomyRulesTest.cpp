#include <gtest/gtest.h>

#include <string>

#include "engine/decimal/decimal.h"
#include "game/hangar/Utils.h"

using engine::decimal;
using game::Utils;

namespace {

decimal D(const char* text) {
    return *decimal::Parse(text);
}

// The unit is chosen from the unrounded amount, so 999.5 becomes "1000" without K and 999999
// becomes "1000.00K". Halves round up: 1005 is 1.005K and gives 1.01K. Units are a factor of 1000
// apart except the last, since "ae" already starts at 10^26, a hundred times "ad".
TEST(FormatCoin, ExamplesAndThresholds) {
    struct Case {
        const char* coin;
        const char* text;
    };
    const Case cases[] = {
        {"0", "0"},
        {"12.345", "12"},
        {"999", "999"},
        {"999.4", "999"},
        {"999.5", "1000"},
        {"1000", "1.00K"},
        {"1004.999", "1.00K"},
        {"1005", "1.01K"},
        {"12345", "12.35K"},
        {"999999", "1000.00K"},
        {"1000000", "1.00M"},
        {"1234567", "1.23M"},
        {"999999999", "1000.00M"},
        {"1000000000", "1.00B"},
        {"1000000000000", "1.00T"},
        {"999999999999999", "1000.00T"},
        {"1000000000000000", "1.00aa"},
        {"1000000000000000000", "1.00ab"},
        {"1000000000000000000000", "1.00ac"},
        {"1000000000000000000000000", "1.00ad"},
        {"50000000000000000000000000", "50.00ad"},
        {"99999999999999999999999999", "100.00ad"},
        {"100000000000000000000000000", "1.00ae"},
        {"79228162514264337593543950335", "792.28ae"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::FormatCoinText(D(c.coin), 2), c.text) << c.coin;
    }
}

// The flag puts the connecting text after the amount when true and before it when false, also for
// amounts too small for a unit.
TEST(FormatCoin, ConnectStringAndPlaces) {
    EXPECT_EQ(Utils::FormatCoinText(D("1500"), 2, "/s", true), "1.50K/s");
    EXPECT_EQ(Utils::FormatCoinText(D("1500"), 2, "/s", false), "/s1.50K");
    EXPECT_EQ(Utils::FormatCoinText(D("12.6"), 2, "/s", true), "13/s");
    EXPECT_EQ(Utils::FormatCoinText(D("1250"), 1), "1.3K");
    EXPECT_EQ(Utils::FormatCoinText(D("1250"), 0), "1K");
}

TEST(EconomyRules, RubyPriceByIndex) {
    // 10 up to index 5, then 1.2^(index-5) * 10 truncated.
    const std::pair<int, int> cases[] = {{0, 10}, {5, 10},  {6, 12},  {7, 14},  {8, 17},
                                         {9, 20}, {10, 24}, {11, 29}, {12, 35}, {20, 154}};
    for (auto [index, price] : cases) {
        EXPECT_EQ(Utils::GetPriceRuby(index), price) << index;
    }
}

// The rate switches at index 3, and the lap time falls by 0.125 for each index: 6 - 8 x 0.125 = 5.
TEST(EconomyRules, BuyRateAndLapTime) {
    EXPECT_FLOAT_EQ(Utils::GetBuyRate(0), 1.07f);
    EXPECT_FLOAT_EQ(Utils::GetBuyRate(2), 1.07f);
    EXPECT_FLOAT_EQ(Utils::GetBuyRate(3), 1.17f);
    EXPECT_FLOAT_EQ(Utils::GetBuyRate(40), 1.17f);
    EXPECT_FLOAT_EQ(Utils::GetSpeed(0), 6.0f);
    EXPECT_FLOAT_EQ(Utils::GetSpeed(8), 5.0f);
    EXPECT_FLOAT_EQ(Utils::GetSpeed(40), 1.0f);
}

// A distance equal to the limit is already too far, one axis out of range is enough to fail, and z
// is ignored, as the 5.0 in the matching case shows.
TEST(EconomyRules, ComparePositionIsStrictOnBothAxes) {
    engine::Vector3 a{1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(Utils::ComparePosition(a, {1.4f, 0.7f, 5.0f}, 0.5f, 0.5f));
    EXPECT_FALSE(Utils::ComparePosition(a, {1.5f, 1.0f, 0.0f}, 0.5f, 0.5f));
    EXPECT_FALSE(Utils::ComparePosition(a, {1.0f, 0.4f, 0.0f}, 0.5f, 0.5f));
}

}  // namespace
