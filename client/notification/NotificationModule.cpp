#include "client/notification/NotificationModule.h"

#include <algorithm>

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/core/Log.h"

namespace client {

engine::DateTime NotificationTime::ToDateTime() {
    int64_t now = engine::SystemClock::Now();
    if (AddSecond != 0) return engine::SystemClock::ToLocal(now + AddSecond);
    engine::DateTime local = engine::SystemClock::ToLocal(now);
    if (Hour == -1) Hour = local.hour;
    if (Minute == -1) Minute = 0;
    if (Second == -1) Second = 0;
    local.hour = Hour;
    local.minute = Minute;
    local.second = Second;
    return local;
}

int64_t NotificationTime::ToTimeMillis() {
    engine::DateTime local = ToDateTime();
    // Seconds as if the local wall time were UTC, less the zone's offset at that moment (found in
    // two steps, as the offset may differ from now's across a daylight-saving change).
    int64_t wall = engine::SystemClock::FromUtc(local);
    int64_t guess = wall - engine::SystemClock::UtcOffsetSeconds(wall);
    return (wall - engine::SystemClock::UtcOffsetSeconds(guess)) * 1000;
}

void NotificationModule::Init(InitCallback cb) {
    Clean();
    if (cb) cb();
}

void NotificationModule::AddRepeat(std::shared_ptr<NotificationInfo> info) {
    if (!info ||
        std::find(_repeatDayMessage.begin(), _repeatDayMessage.end(), info) != _repeatDayMessage.end())
        return;
    if (_repeatDayMessage.size() >= MAX_REPEATS) {
        engine::Log::Error("[Notification] more than " + std::to_string(MAX_REPEATS) +
                           " daily notifications; \"" + info->Title + "\" is not kept");
        return;
    }
    _repeatDayMessage.push_back(std::move(info));
}

void NotificationModule::Send(NotificationInfo& info) {
    Schedule(info.Title, info.Message, info.Time, false);
}

void NotificationModule::Schedule(const std::string& title, const std::string& message,
                                  NotificationTime& time, bool isRepeatDay) {
    if (Client* c = Client::Ins(); c != nullptr && c->Native != nullptr)
        c->Native->LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
}

void NotificationModule::Register() {
    for (const auto& info : _repeatDayMessage) Schedule(info->Title, info->Message, info->Time, true);
}

void NotificationModule::Clean() {
    if (Client* c = Client::Ins(); c != nullptr && c->Native != nullptr) c->Native->CleanNotification();
}

}  // namespace client
