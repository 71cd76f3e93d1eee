#pragma once
#include <cstdint>
#include <string>

#include "framework/json/JToken.h"

namespace game {

// Sign-in status of today.
enum class DailyStatus { None = 0, CanGet = 1, AlreadyGet = 2, Break = 3 };

// The seven-day sign-in streak paid in diamonds: once per local calendar day, a missed whole day
// restarting at day 1, and day 1 again the day after day 7. Made with the hangar screen; Ins is
// the newest live one.
class DailySign {
public:
    static constexpr const char* LAST_SIGN_TIME = "LastSignTime";
    static constexpr const char* SIGN_DAY_NUM = "SignDayNum";
    static constexpr int64_t OneDay = 86400;
    static constexpr int DAYS = 7;

    static DailySign* Ins;

    // Reads the streak and "SignReward" of the configuration, then ends a finished cycle.
    DailySign();
    ~DailySign();
    DailySign(const DailySign&) = delete;
    DailySign& operator=(const DailySign&) = delete;

    // Never signed or last sign-in before today: CanGet; on or after today's midnight (also when
    // the clock was moved back before it): AlreadyGet; before yesterday's midnight: Break.
    DailyStatus Status() const;
    bool CanSign() const;
    // Diamonds of streak day 1..7: the member of "SignReward" named by the day; 0 when missing, not
    // a whole number or negative.
    int32_t GetReward(int day) const;
    // After all seven days, on a later day, the streak starts again at 0.
    void CheckSign();
    // The status the dialog opens with: CheckSign, and a broken streak back to 0 (stored).
    DailyStatus OpenStatus();

    int64_t LastSignTime() const { return _lastSignTime; }
    // Stores the time of a sign-in and advances the streak by one.
    void SetLastSignTime(int64_t t);
    int32_t DayNum() const { return _dayNum; }
    void SetDayNum(int32_t n);

    // Signs in today for amount diamonds: pays them, stores the sign-in, shows the toast and hides
    // the hangar's sign-in dot. False, with nothing paid, when today is already taken.
    bool Sign(int32_t amount);

private:
    int64_t _lastSignTime = 0;
    int32_t _dayNum = 0;
    framework::JObjectPtr _signReward;
};

}  // namespace game
