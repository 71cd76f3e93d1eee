#pragma once
#include "client/BaseModule.h"
#include "framework/json/JToken.h"

namespace client {

// Login and account (Client::Ins()->Login); starts ready at once.
class LoginModule : public BaseModule {
public:
    // Calls cb at once.
    void Init(InitCallback cb) override;

    // The current login result (from the host's "init" answer), or null.
    framework::JObjectPtr LoginData;
};

}  // namespace client
