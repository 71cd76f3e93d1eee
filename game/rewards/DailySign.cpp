#include "game/rewards/DailySign.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/TimeUtil.h"

namespace game {

DailySign* DailySign::Ins = nullptr;

DailySign::DailySign() {
    Ins = this;
    _lastSignTime = framework::PlayerPrefsAES::GetLong(LAST_SIGN_TIME, 0);
    _dayNum = std::clamp(framework::PlayerPrefsAES::GetInt(SIGN_DAY_NUM, 0), 0, DAYS);
    framework::JTokenPtr reward = GameData::GetConfig("SignReward");
    _signReward = reward ? reward->GetObject() : nullptr;
    if (!_signReward) _signReward = std::make_shared<framework::JObject>();
    for (int day = 1; day <= DAYS; ++day) {
        framework::JTokenPtr v = (*_signReward)[std::to_string(day)];
        std::optional<int32_t> n = v->GetInt();
        if (!v->IsNumber() || !n || *n < 0)
            engine::Log::Error("SignReward day " + std::to_string(day) + " is not a diamond amount (" +
                               v->ToString() + "); that day pays 0");
    }
    CheckSign();
}

DailySign::~DailySign() {
    if (Ins == this) Ins = nullptr;
}

DailyStatus DailySign::Status() const {
    if (_lastSignTime == 0) return DailyStatus::CanGet;
    int64_t today = TimeUtil::TodayStamp();
    if (_lastSignTime >= today) return DailyStatus::AlreadyGet;
    if (today - _lastSignTime <= OneDay) return DailyStatus::CanGet;
    return DailyStatus::Break;
}

bool DailySign::CanSign() const {
    return _lastSignTime == 0 || _lastSignTime < TimeUtil::TodayStamp();
}

int32_t DailySign::GetReward(int day) const {
    framework::JTokenPtr v = (*_signReward)[std::to_string(day)];
    if (!v->IsNumber()) return 0;
    std::optional<int32_t> n = v->GetInt();
    return n && *n > 0 ? *n : 0;
}

void DailySign::CheckSign() {
    if (_dayNum >= DAYS && _lastSignTime < TimeUtil::TodayStamp()) SetDayNum(0);
}

DailyStatus DailySign::OpenStatus() {
    CheckSign();
    DailyStatus status = Status();
    if (status == DailyStatus::Break) SetDayNum(0);
    return status;
}

void DailySign::SetLastSignTime(int64_t t) {
    _lastSignTime = t;
    framework::PlayerPrefsAES::SetLong(LAST_SIGN_TIME, t);
    SetDayNum(_dayNum + 1);
}

void DailySign::SetDayNum(int32_t n) {
    _dayNum = std::clamp(n, 0, DAYS);
    framework::PlayerPrefsAES::SetInt(SIGN_DAY_NUM, _dayNum);
}

bool DailySign::Sign(int32_t amount) {
    if (!CanSign()) return false;
    // A streak that was not opened today (no dialog) still follows the day rules.
    if (OpenStatus() == DailyStatus::AlreadyGet || _dayNum >= DAYS) return false;
    CurrencyController::ChangeRuby(amount);
    SetLastSignTime(TimeUtil::Timestamp());
    HangarSeams::Current().Presentation().ShowToast(framework::LocalizedUtil::t("GotDiamondsByFree", amount));
    if (HomeController* home = HomeController::Ins; home && home->signRedPoint)
        home->signRedPoint->SetActive(false);
    return true;
}

}  // namespace game
