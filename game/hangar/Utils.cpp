#include "game/hangar/Utils.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace game {

using engine::decimal;

std::function<void()> Utils::onSpeedX2Changed;

float Utils::GetBuyRate(int32_t index) { return index < 3 ? 1.07f : 1.17f; }

int32_t Utils::GetPriceRuby(int32_t index) {
    if (index <= 5) return 10;
    float factor = static_cast<float>(std::pow(static_cast<double>(1.2f), static_cast<double>(index - 5)));
    float price = factor * 10.0f;
    if (!(price < static_cast<float>(std::numeric_limits<int32_t>::max()))) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(price);
}

float Utils::GetSpeed(int32_t index) { return 6.0f - 0.125f * static_cast<float>(index); }

bool Utils::ComparePosition(engine::Vector3 p1, engine::Vector3 p2, float diffX, float diffY) {
    return std::fabs(p1.x - p2.x) < diffX && std::fabs(p1.y - p2.y) < diffY;
}

namespace {

struct Threshold {
    decimal value;
    const char* suffix;
};

const std::vector<Threshold>& Thresholds() {
    static const std::vector<Threshold> table = [] {
        std::vector<Threshold> t;
        const std::pair<int, const char*> steps[] = {{26, "ae"}, {24, "ad"}, {21, "ac"}, {18, "ab"}, {15, "aa"},
                                                     {12, "T"},  {9, "B"},   {6, "M"},   {3, "K"}};
        for (auto [exp, suffix] : steps) {
            t.push_back({*decimal::Parse("1" + std::string(exp, '0')), suffix});
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string Utils::FormatCoinText(const decimal& coin, int fixNum, std::string_view connectStr, bool forward) {
    std::string pattern = fixNum > 0 ? "0." + std::string(static_cast<size_t>(fixNum), '0') : "0";
    std::string s;
    bool found = false;
    for (const Threshold& t : Thresholds()) {
        if (coin >= t.value) {
            decimal q;
            decimal::TryDivide(coin, t.value, q);
            s = q.ToString(pattern) + t.suffix;
            found = true;
            break;
        }
    }
    if (!found) s = coin.ToString("0");
    if (!connectStr.empty()) s = forward ? s + std::string(connectStr) : std::string(connectStr) + s;
    return s;
}

}  // namespace game
