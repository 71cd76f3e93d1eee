#include "game/hangar/Utils.h"

#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAction.h"
#include "framework/json/JToken.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/Const.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/TimeUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

using engine::decimal;

namespace {

engine::UIAction<>& SpeedX2Changed() {
    static engine::UIAction<> action;
    return action;
}

}  // namespace

int Utils::AddSpeedX2Changed(std::function<void()> handler) {
    return SpeedX2Changed().AddListener(std::move(handler));
}
void Utils::RemoveSpeedX2Changed(int id) {
    SpeedX2Changed().RemoveListener(id);
}

float Utils::GetBuyRate(int32_t index) {
    return index < 3 ? 1.07f : 1.17f;
}

// Index 7 gives 1.2^2 * 10 = 14.4, cut to 14.
int32_t Utils::GetPriceRuby(int32_t index) {
    if (index <= 5) return 10;
    float factor = static_cast<float>(std::pow(static_cast<double>(1.2f), static_cast<double>(index - 5)));
    float price = factor * 10.0f;
    // Converting a float outside the int32 range is undefined, so large prices stop at the
    // maximum. The negated test also catches NaN. The maximum rounds up to 2^31 as a float, so
    // whatever passes the strict comparison still fits.
    if (!(price < static_cast<float>(std::numeric_limits<int32_t>::max()))) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(price);
}

float Utils::GetSpeed(int32_t index) {
    return 6.0f - 0.125f * static_cast<float>(index);
}

// Both limits are exclusive and z is ignored; a limit of 0 therefore never matches.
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
        const std::pair<int, const char*> steps[] = {{26, "ae"}, {24, "ad"}, {21, "ac"},
                                                     {18, "ab"}, {15, "aa"}, {12, "T"},
                                                     {9, "B"},   {6, "M"},   {3, "K"}};
        for (auto [exp, suffix] : steps) {
            t.push_back({*decimal::Parse("1" + std::string(exp, '0')), suffix});
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string Utils::FormatCoinText(const decimal& coin, int fixNum, std::string_view connectStr,
                                  bool forward) {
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

namespace {

// A stored decimal text that did not parse: remembered so the error line is written once.
struct Unreadable {};

using CachedValue = std::variant<int32_t, int64_t, decimal, Unreadable>;

std::map<std::string, CachedValue>& Cache() {
    static std::map<std::string, CachedValue> cache;
    return cache;
}

template <class T>
const T* Cached(const std::string& key) {
    // Null means either no entry or an entry of another type. A key read as int and later as long
    // thus misses, goes to the store and replaces the cached entry, so each key should keep one
    // type.
    auto it = Cache().find(key);
    return it == Cache().end() ? nullptr : std::get_if<T>(&it->second);
}

std::string Key(const char* prefix, int32_t index) {
    return prefix + std::to_string(index);
}

}  // namespace

int32_t Utils::GetInt(const std::string& key, int32_t def) {
    if (const int32_t* v = Cached<int32_t>(key)) return *v;
    // The default is cached like a stored value, so for a key not in the store the default of the
    // first read also answers later reads that pass a different one.
    int32_t value = CPlayerPrefs::GetInt(key, def);
    Cache()[key] = value;
    return value;
}

int32_t Utils::GetIntInRange(const std::string& key, int32_t def, int32_t lo, int32_t hi,
                             OutOfRange outside) {
    int32_t value = GetInt(key, def);
    if (value >= lo && value <= hi) return value;
    int32_t sound = outside == OutOfRange::Nearest ? std::clamp(value, lo, hi) : def;
    engine::Log::Error("stored value of " + key + " is out of range (" + std::to_string(lo) + " to " +
                       std::to_string(hi) + "): " + std::to_string(value) + "; using " +
                       std::to_string(sound));
    Cache()[key] = sound;
    return sound;
}

void Utils::SetInt(const std::string& key, int32_t value) {
    Cache()[key] = value;
    CPlayerPrefs::SetInt(key, value);
}

int64_t Utils::GetLong(const std::string& key, int64_t def) {
    if (const int64_t* v = Cached<int64_t>(key)) return *v;
    int64_t value = CPlayerPrefs::GetLong(key, def);
    Cache()[key] = value;
    return value;
}

void Utils::SetLong(const std::string& key, int64_t value) {
    Cache()[key] = value;
    CPlayerPrefs::SetLong(key, value);
}

namespace {

bool AnyDecimal(const decimal&) {
    return true;
}

// The cached decimal of key; none (after one error line) when the stored text does not parse or
// its value fails inRange.
std::optional<decimal> ReadDecimal(const std::string& key, int32_t def,
                                   bool (*inRange)(const decimal&) = AnyDecimal) {
    if (const decimal* v = Cached<decimal>(key)) return *v;
    if (Cached<Unreadable>(key)) return std::nullopt;
    std::string text = CPlayerPrefs::GetString(key, decimal(def).ToString());
    std::optional<decimal> value = decimal::Parse(text);
    if (!value || !inRange(*value)) {
        engine::Log::Error("stored value of " + key + " is " + (value ? "out of range" : "not a number") +
                           ": \"" + text + "\"");
        Cache()[key] = Unreadable{};
        return std::nullopt;
    }
    Cache()[key] = *value;
    return value;
}

}  // namespace

decimal Utils::GetDecimal(const std::string& key, int32_t def) {
    return ReadDecimal(key, def).value_or(decimal(def));
}

void Utils::SetDecimal(const std::string& key, const decimal& value) {
    Cache()[key] = value;
    CPlayerPrefs::SetString(key, value.ToString());
}

static_assert(Utils::MAX_PLACES == Utils::MIN_PLACES + static_cast<int32_t>(Const::AddParkLevel.size()),
              "every place-adding level adds one place to a new game's");

int32_t Utils::GetNumOfPlaces() {
    return GetIntInRange("num_of_places", MIN_PLACES, MIN_PLACES, MAX_PLACES);
}
void Utils::SetNumOfPlaces(int32_t n) {
    SetInt("num_of_places", n);
}

namespace {

// The catalogue's top level; unbounded before the plane atlases are loaded.
int32_t TopLevel() {
    int32_t top = PlaneSprite::PlaneCount();
    return top > 0 ? top : std::numeric_limits<int32_t>::max();
}

}  // namespace

int32_t Utils::GetUnlockedPlaneLevel() {
    return GetIntInRange("unlocked_plane", 1, 1, TopLevel());
}
void Utils::SetUnlockedPlaneLevel(int32_t level) {
    SetInt("unlocked_plane", level);
    if (GameData::Ins) GameData::Ins->RefreshPlaneInfo(level);
}

int32_t Utils::GetCurrentPlaneIndex() {
    return GetIntInRange("curr_plane_index", 0, 0, TopLevel() - 1, OutOfRange::Default);
}
void Utils::SetCurrentPlaneIndex(int32_t index) {
    SetInt("curr_plane_index", index);
}
int32_t Utils::GetUnlockedAirlineLevel() {
    return GetIntInRange("unlocked_airline", 0, 0,
                         static_cast<int32_t>(Const::AirlineIncreasePercent.size()) - 1);
}
void Utils::SetUnlockedAirlineLevel(int32_t level) {
    SetInt("unlocked_airline", level);
}
int32_t Utils::GetUnlockedDisLevel() {
    return GetIntInRange("UnlockedDisLv", 0, 0, static_cast<int32_t>(Const::DisPercent.size()) - 1);
}
void Utils::SetUnlockedDisLevel(int32_t level) {
    SetInt("UnlockedDisLv", level);
}
int32_t Utils::GetBuyedPlane() {
    return GetInt("buyed_plane", 0);
}
void Utils::SetBuyedPlane(int32_t n) {
    SetInt("buyed_plane", n);
}
bool Utils::GetMergedPlane() {
    return GetInt("merged_plane", 0) == 1;
}
void Utils::SetMergedPlane() {
    SetInt("merged_plane", 1);
}
bool Utils::GetRunnedPlane() {
    return GetInt("runned_plane", 0) == 1;
}
void Utils::SetRunnedPlane() {
    SetInt("runned_plane", 1);
}
bool Utils::GetReturnedPlane() {
    return GetInt("returned_plane", 0) == 1;
}
void Utils::SetReturnedPlane() {
    SetInt("returned_plane", 1);
}
bool Utils::IsGuideDone() {
    return GetReturnedPlane();
}

int64_t Utils::GetSpeedX2Time() {
    return GetLong("speed_x2", 0);
}
void Utils::SetSpeedX2Time(int64_t t) {
    SetLong("speed_x2", t);
    SpeedX2Changed().Invoke();
}
bool Utils::IsSpeedX2() {
    return TimeUtil::Timestamp() < GetSpeedX2Time();
}
int64_t Utils::X2SurplusTime() {
    return GetSpeedX2Time() - TimeUtil::Timestamp();
}

decimal Utils::GetPrice(int32_t index) {
    // A stored level outside the table counts as the nearest one.
    int32_t level =
        std::clamp<int32_t>(GetUnlockedDisLevel(), 0, static_cast<int32_t>(Const::DisPercent.size()) - 1);
    decimal d = decimal::FromFloat(1.0f - Const::DisPercent[static_cast<size_t>(level)]);
    // An unreadable stored base counts as never bought: the catalogue price, never a free plane.
    std::optional<decimal> stored;
    if (GetInt(Key("plane_buy_num_", index), 0) >= 1)
        stored = ReadDecimal(Key("plane_price_", index), 0, [](const decimal& v) { return v > decimal(0); });
    decimal base = stored ? *stored : (GameData::Ins ? GameData::Ins->GetPrice(index) : decimal::MaxValue());
    decimal result;
    return decimal::TryMultiply(base, d, result) ? result : base;
}

void Utils::SetPrice(int32_t index) {
    // Read before the marker below is set, because the marker switches GetPrice from the catalogue
    // to the stored base. A price of 150 at index 3 gives 175.5 and stores 175; an overflow stores
    // the maximum.
    decimal p = GetPrice(index);
    decimal r = decimal::FromFloat(GetBuyRate(index));
    decimal next;
    if (!decimal::TryMultiply(p, r, next)) next = decimal::MaxValue();
    SetDecimal(Key("plane_price_", index), decimal::Truncate(next));
    // The marker follows the price, so it never points GetPrice at a base not yet written. Here it
    // only goes from 0 to 1 and does not count purchases.
    if (GetInt(Key("plane_buy_num_", index), 0) == 0) SetInt(Key("plane_buy_num_", index), 1);
}

decimal Utils::GetEarning(int32_t index) {
    return GameData::Ins ? GameData::Ins->GetEarnings(index) : decimal(0);
}

bool Utils::GetRandom(int32_t value) {
    return engine::Random::Range(0, 100) < value;
}

void Utils::Reset() {
    Cache().clear();
    SpeedX2Changed() = {};
}

void Utils::FormatCoin(engine::Text* text, const decimal& coin, int fixNum, std::string_view connectStr,
                       bool forward) {
    if (text) text->text = FormatCoinText(coin, fixNum, connectStr, forward);
}

namespace {

// Hermite segment with flat tangents between two keys.
float Ease(float a, float b, float t) {
    return a + (b - a) * (t * t * (3.0f - 2.0f * t));
}

// Two keyed curves: start at u = 0, bend at 0.2, target at 0.4 (held after it).
float CurveAt(float start, float bend, float target, float u) {
    // With start 0, bend 1 and target 5, u = 0.3 is halfway through the second segment and gives
    // 3.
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
        item->SetPosition(
            {CurveAt(start.x, bend.x, target.x, u), CurveAt(start.y, bend.y, target.y, u), 0.0f});
        arrived = u >= 0.4f;
    }
}

}  // namespace

void Utils::MoveToTarget(engine::Component* owner, engine::Node* item, engine::Vector3 target, float speed) {
    if (!owner || !item) return;
    if (!(speed > 0.0f)) speed = 1e-6f;
    engine::Vector3 start = item->position();
    engine::Vector3 bend{start.x + engine::Random::Range(-2.0f, 2.0f),
                         start.y + engine::Random::Range(-1.0f, 0.0f), 0.0f};
    float startTime = engine::Engine::Get().clock().time();
    owner->StartRoutine(FlyToTarget(engine::Ref<engine::Node>(item), start, bend, target, speed, startTime));
}

namespace {
const engine::ProcessState::Registration g_processReset("game::Utils", &Utils::Reset);
}

void Utils::ShowVideoAt(const std::string& placement, std::function<void()> finishCb,
                        std::function<void()> startCb) {
    HangarSeams& seams = HangarSeams::Current();
    // Readiness is asked of the shared placement, also for a placement of its own.
    if (!seams.Ads().IsVideoReady("")) {
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("WatchAd_NoVideo"));
        return;
    }
    auto answered = std::make_shared<bool>(false);
    seams.Ads().ShowVideo(placement, std::move(startCb),
                          [answered, finishCb = std::move(finishCb)](const framework::JObjectPtr& answer) {
                              if (*answered) return;
                              *answered = true;
                              framework::JTokenPtr status = answer ? (*answer)["Status"] : nullptr;
                              if (status && status->IsBool() && status->AsBool()) {
                                  if (finishCb) finishCb();
                              } else {
                                  HangarSeams::Current().Presentation().ShowToast(
                                      framework::LocalizedUtil::t("Watch_Ad_Not_Complete"));
                              }
                          });
}

void Utils::ShowVideo(std::function<void()> finishCb, std::function<void()> startCb) {
    ShowVideoAt("", std::move(finishCb), std::move(startCb));
}

void Utils::ShowInter(const std::string& placement, std::function<void()> startCb,
                      std::function<void()> finishCb) {
    if (GameData::IsChannelAd && !GameData::SetChannelAdCount(placement)) return;
    engine::Log::Info("[" + placement + "]=>ShowInter");
    HangarSeams::Current().Ads().ShowInter(placement, std::move(startCb), std::move(finishCb));
}

}  // namespace game
