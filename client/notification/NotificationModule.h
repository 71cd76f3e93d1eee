#pragma once
#include "client/BaseModule.h"

namespace client {

// Local notifications (Client::Ins()->Notification): cancels pending ones at start and on resume,
// hands the daily ones to the host on pause.
class NotificationModule : public BaseModule {
public:
    // Cancels every pending notification, then calls cb.
    void Init(InitCallback cb) override;
    // Hands the daily repeating notifications to the host (the app is pausing).
    void Register();
    // Cancels every pending notification through the host.
    void Clean();
};

}  // namespace client
