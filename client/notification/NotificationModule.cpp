/*
 * Clears notifications through the client's native module, doing nothing when either is missing;
 * Init calls cb in both cases.
 */
#include "client/notification/NotificationModule.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"

namespace client {

void NotificationModule::Init(InitCallback cb) {
    Clean();
    if (cb) cb();
}

void NotificationModule::Register() {}

void NotificationModule::Clean() {
    if (Client* c = Client::Ins(); c != nullptr && c->Native != nullptr) c->Native->CleanNotification();
}

}  // namespace client
