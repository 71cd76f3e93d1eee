#include "game/hangar/GameData.h"

#include "game/hangar/TimeUtil.h"

#include <algorithm>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/resources/Resource.h"
#include "engine/text/NumberFormat.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/resources/UResources.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/PlaneLevel.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/TimeUtil.h"
#include "game/hangar/Utils.h"

namespace game {

using engine::decimal;
using framework::JArray;
using framework::JObject;
using framework::JTokenPtr;

namespace {

constexpr int PRICE_STEP = 4;
constexpr int EARNINGS_STEP = 2;

// Multiplies but stops at the largest decimal when the product does not fit, so a long run of
// missing rows ends in a huge price instead of an overflow.
decimal Grow(const decimal& v, int factor) {
    decimal out;
    return decimal::TryMultiply(v, decimal(factor), out) ? out : decimal::MaxValue();
}

std::optional<decimal> ReadNumber(const JTokenPtr& row, const char* member) {
    if (!row || !row->IsObject()) return std::nullopt;
    JTokenPtr v = (*row)[member];
    // Numbers are accepted as JSON numbers or as text; other kinds, a missing member among them,
    // give nullopt, which BuildCatalogue treats as an unreadable row.
    if (!v->IsString() && !v->IsNumber()) return std::nullopt;
    return decimal::Parse(v->OptString());
}

}  // namespace

void GameData::Awake() {
    LoadData();
    ResumeAdBuyCooldown();
    client::Client* c = client::Client::Ins();
    if (c && c->Config) {
        _listenedConfig = c->Config.get();
        _configListener = c->Config->AddOnChange([] { OnConfigChange(); });
    }
}

void GameData::OnDestroy() {
    client::Client* c = client::Client::Ins();
    // A client that went first took its configuration and our subscription with it.
    if (_listenedConfig && c && c->Config.get() == _listenedConfig)
        c->Config->RemoveOnChange(_configListener);
    _listenedConfig = nullptr;
}

void GameData::LoadData() {
    auto text = framework::UResources::Load<engine::TextAsset>("Config");
    if (!text) engine::Log::Error("game configuration \"Config\" not found");
    _config = text ? JObject::OptParse(text->text) : std::make_shared<JObject>();
    if (!_config) _config = std::make_shared<JObject>();

    OtherVer = (*_config)["OtherVer"]->OptString("");

    int count = PlaneSprite::PlaneCount();
    _planeData = (*_config)["PlaneData"]->OptArray();
    if (count == 0) count = _planeData->Count();

    int32_t unlocked = Utils::GetUnlockedPlaneLevel();
    PlaneInfos.clear();
    for (int32_t index = 0; index < count; ++index) {
        PlaneInfo info;
        info.Index = index;
        info.Visible = PlaneLevel::FromIndex(index) < unlocked;
        info.Speed = (7.0f - Utils::GetSpeed(index)) / 6.0f;
        info.Earnings = info.Speed - 0.1f;
        PlaneInfos.push_back(info);
    }

    StartScale = (*_config)["StartScale"]->OptBool(true);
    BuildCatalogue();
    OnConfigChange();

    // The daily reminder is kept in memory by the notification module and handed to the host at
    // every pause, so it is registered at every start; "PushRepeat" records that it ever was.
    if (!PushRepeat()) SetPushRepeat(true);
    // The text is looked up only for a build that registers reminders.
    HangarSeams& seams = HangarSeams::Of(*this);
    if (seams.HasNotifications())
        seams.Notifications().AddRepeat(framework::LocalizedUtil::t("Notification_Repeat" + OtherVer), 8, 30);
}

void GameData::BuildCatalogue() {
    size_t n = std::max(PlaneInfos.size(), static_cast<size_t>(_planeData->Count()));
    _prices.assign(n, decimal::MaxValue());
    _earnings.assign(n, decimal(0));
    for (size_t i = 0; i < n; ++i) {
        JTokenPtr row =
            i < static_cast<size_t>(_planeData->Count()) ? (*_planeData)[static_cast<int>(i)] : nullptr;
        auto price = ReadNumber(row, "price");
        auto earnings = ReadNumber(row, "earnings");
        if (price && *price > decimal(0) && earnings && !earnings->IsNegative()) {
            _prices[i] = *price;
            _earnings[i] = *earnings;
            continue;
        }
        if (i > 0) {
            _prices[i] = Grow(_prices[i - 1], PRICE_STEP);
            _earnings[i] = Grow(_earnings[i - 1], EARNINGS_STEP);
        }
        engine::Log::Warning(engine::NumberFormat::Format(
            "PlaneData row {0} is missing or unreadable; price {1}, earnings {2}", static_cast<int>(i),
            _prices[i].ToString(), _earnings[i].ToString()));
    }
}

decimal GameData::GetPrice(int32_t index) const {
    if (index < 0) return decimal::MaxValue();
    if (_prices.empty()) return decimal::MaxValue();
    if (static_cast<size_t>(index) < _prices.size()) return _prices[static_cast<size_t>(index)];
    decimal p = _prices.back();
    for (size_t i = _prices.size(); i <= static_cast<size_t>(index) && p < decimal::MaxValue(); ++i)
        p = Grow(p, PRICE_STEP);
    return p;
}

decimal GameData::GetEarnings(int32_t index) const {
    if (index < 0 || _earnings.empty()) return decimal(0);
    if (static_cast<size_t>(index) < _earnings.size()) return _earnings[static_cast<size_t>(index)];
    decimal e = _earnings.back();
    for (size_t i = _earnings.size(); i <= static_cast<size_t>(index) && e < decimal::MaxValue(); ++i)
        e = Grow(e, EARNINGS_STEP);
    return e;
}

std::string GameData::GetPlaneName(int32_t index) const {
    return framework::LocalizedUtil::t(
        engine::NumberFormat::Format("Name_{0}{1}", PlaneLevel::FromIndex(index), OtherVer));
}

JTokenPtr GameData::GetConfig(const std::string& key) {
    // A call before LoadData, or after Reset, gets an empty object to look in rather than a null
    // pointer.
    if (!_config) _config = std::make_shared<JObject>();
    return (*_config)[key];
}

void GameData::RefreshPlaneInfo(int32_t unlockedLevel) {
    int32_t row = unlockedLevel - 2;
    if (row >= 0 && static_cast<size_t>(row) < PlaneInfos.size())
        PlaneInfos[static_cast<size_t>(row)].Visible = true;
    redPointShown.Invoke();
}

void GameData::SetAdBuy() {
    Utils::SetLong(AD_BUY_KEY, TimeUtil::Timestamp() + static_cast<int64_t>(AD_BUY_COOLDOWN));
    StartAdBuyCooldown(AD_BUY_COOLDOWN);
}

void GameData::StartAdBuyCooldown(float seconds) {
    CanAdBuy = false;
    freeTipChanged.Invoke(false);
    _adBuyTimer = engine::Timer::Schedule(this, seconds, [this] {
        CanAdBuy = true;
        freeTipChanged.Invoke(true);
    });
}

void GameData::ResumeAdBuyCooldown() {
    int64_t left = Utils::GetLong(AD_BUY_KEY, 0) - TimeUtil::Timestamp();
    if (left <= 0) return;
    // A clock set back never stretches the wait beyond one cooldown.
    StartAdBuyCooldown(std::min(static_cast<float>(left), AD_BUY_COOLDOWN));
}

int64_t GameData::AdBuyEnd() {
    return Utils::GetLong(AD_BUY_KEY, 0);
}

void GameData::OnConfigChange() {
    JTokenPtr table = (Ins ? HangarSeams::Of(*Ins) : HangarSeams::Current()).Ads().ChannelAdTable();
    IsChannelAd = table && table->IsObject();
    _targetAdCount.clear();
    if (IsChannelAd) {
        for (const auto& [placement, target] : *table->AsObject())
            _targetAdCount[placement] = target->OptInt(0);
    }
    engine::Log::Info(std::string("[IsChannelAd]=") + (IsChannelAd ? "True" : "False"));
}

bool GameData::SetChannelAdCount(const std::string& placement) {
    if (placement.empty()) return true;
    int32_t c = ChannelAdCount[placement] + 1;
    auto it = _targetAdCount.find(placement);
    int32_t target = it == _targetAdCount.end() ? 0 : it->second;
    // With a target of 3, the first two requests store 1 and 2 and return false; the third returns
    // true and starts again from 0. A placement without a target has target 0, so its requests
    // return true.
    ChannelAdCount[placement] = c < target ? c : 0;
    return c >= target;
}

void GameData::OnApplicationPause(bool paused) {
    HangarSeams& seams = HangarSeams::Of(*this);
    if (paused && seams.HasNotifications())
        seams.Notifications().Send(framework::LocalizedUtil::t("Notification_Send"),
                                   PAUSE_NOTIFICATION_DELAY);
}

bool GameData::PushRepeat() {
    return CPlayerPrefs::GetBool("PushRepeat", false);
}
void GameData::SetPushRepeat(bool value) {
    CPlayerPrefs::SetBool("PushRepeat", value);
}
bool GameData::SpeedX2Help() {
    return CPlayerPrefs::GetBool("SpeedX2Help", false);
}
void GameData::SetSpeedX2Help(bool value) {
    CPlayerPrefs::SetBool("SpeedX2Help", value);
}
bool GameData::AutoMergeHelp() {
    return CPlayerPrefs::GetBool("AutoMergeHelp", false);
}
void GameData::SetAutoMergeHelp(bool value) {
    CPlayerPrefs::SetBool("AutoMergeHelp", value);
}

void GameData::Reset() {
    _config.reset();
    OtherVer.clear();
    StartScale = true;
    IsChannelAd = false;
    _targetAdCount.clear();
    ChannelAdCount.clear();
}

namespace {
const engine::ProcessState::Registration g_processReset("game::GameData", &GameData::Reset);
}

}  // namespace game
