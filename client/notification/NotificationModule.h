#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "engine/time/SystemClock.h"

namespace client {

// When a local notification is due: a time of day today (unset fields: the current hour, minute 0,
// second 0), or, when AddSecond is not 0, that many seconds from now.
struct NotificationTime {
    int Hour = -1;
    int Minute = -1;
    int Second = -1;
    int AddSecond = 0;

    // The local date and time. Fills the unset fields in place, so a later conversion keeps the
    // hour of the first one. A time of day already passed gives a moment in the past.
    engine::DateTime ToDateTime();
    // Milliseconds since 1970-01-01 00:00 UTC of ToDateTime taken as local time.
    int64_t ToTimeMillis();
};

struct NotificationInfo {
    std::string Title;
    std::string Message;
    NotificationTime Time;
};

// Local notifications (Client::Ins()->Notification): cancels pending ones at start and on resume,
// hands the daily ones to the host on pause.
class NotificationModule : public BaseModule {
public:
    // Daily entries beyond this many are refused with one error line.
    static constexpr size_t MAX_REPEATS = 64;

    // Cancels every pending notification, then calls cb.
    void Init(InitCallback cb) override;
    // Keeps info to hand over every day; the same object is kept once (equal copies both stay).
    void AddRepeat(std::shared_ptr<NotificationInfo> info);
    // Schedules info once.
    void Send(NotificationInfo& info);
    // The host's local notification at time.ToTimeMillis().
    void Schedule(const std::string& title, const std::string& message, NotificationTime& time,
                  bool isRepeatDay);
    // Hands the daily repeating notifications to the host (the app is pausing).
    void Register();
    // Cancels every pending notification through the host.
    void Clean();

    const std::vector<std::shared_ptr<NotificationInfo>>& RepeatDayMessage() const {
        return _repeatDayMessage;
    }

private:
    std::vector<std::shared_ptr<NotificationInfo>> _repeatDayMessage;
};

}  // namespace client
