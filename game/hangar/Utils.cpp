#include "game/hangar/Utils.h"

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"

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

void Utils::FormatCoin(engine::Text* text, const decimal& coin, int fixNum, std::string_view connectStr, bool forward) {
    if (text) text->text = FormatCoinText(coin, fixNum, connectStr, forward);
}

namespace {

// Hermite segment with flat tangents between two keys.
float Ease(float a, float b, float t) { return a + (b - a) * (t * t * (3.0f - 2.0f * t)); }

// Two keyed curves: start at u = 0, bend at 0.2, target at 0.4 (held after it).
float CurveAt(float start, float bend, float target, float u) {
    if (u <= 0.0f) return start;
    if (u < 0.2f) return Ease(start, bend, u / 0.2f);
    if (u < 0.4f) return Ease(bend, target, (u - 0.2f) / 0.2f);
    return target;
}

engine::Routine FlyToTarget(engine::Ref<engine::Node> item, engine::Vector3 start, engine::Vector3 bend,
                            engine::Vector3 target, float speed, float startTime) {
    bool arrived = false;
    while (item) {
        co_await engine::WaitForFixedUpdate();
        if (!item) co_return;
        if (arrived) {
            engine::Destroy(item.Get());
            co_return;
        }
        float u = (engine::Engine::Get().clock().time() - startTime) / speed;
        item->SetPosition({CurveAt(start.x, bend.x, target.x, u), CurveAt(start.y, bend.y, target.y, u), 0.0f});
        arrived = u >= 0.4f;
    }
}

}  // namespace

void Utils::MoveToTarget(engine::Component* owner, engine::Node* item, engine::Vector3 target, float speed) {
    if (!owner || !item) return;
    if (!(speed > 0.0f)) speed = 1e-6f;
    engine::Vector3 start = item->position();
    engine::Vector3 bend{start.x + engine::Random::Range(-2.0f, 2.0f), start.y + engine::Random::Range(-1.0f, 0.0f), 0.0f};
    float startTime = engine::Engine::Get().clock().time();
    owner->StartRoutine(FlyToTarget(engine::Ref<engine::Node>(item), start, bend, target, speed, startTime));
}

}  // namespace game
