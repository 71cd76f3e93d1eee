#pragma once
#include <functional>

#include "client/BaseModule.h"
#include "framework/json/JToken.h"

namespace client {

// Login and account (Client::Ins()->Login). Normally the host logs in and hands its login data
// with its "init" answer. With the configuration's UseZuno, or once an account-service user name
// is stored on this device, the module logs in to the account service itself (ZNPassLogin) with the
// stored credentials at start, before the next module starts.
class LoginModule : public BaseModule {
public:
    using LoginCallback = std::function<void(framework::JObjectPtr)>;

    // Listens to "User.Logout" (no effect); with the account service runs its automatic login,
    // keeps the result as LoginData, calls cb, and opens the binding panel for an unbound account;
    // otherwise calls cb at once.
    void Init(InitCallback cb) override;
    void Destroy() override;

    // With the account service: the account screen on its login panel, cb called once when it
    // closes (a login made there becomes LoginData); otherwise the host's "login" with
    // {"autoVisitor", "deviceid"}.
    void Login(bool isAuto, LoginCallback cb);
    void Logout();
    void OpenUserCenter();
    // The account service is used (the configuration's UseZuno, or a stored account-service name).
    bool UsesAccountService() const;

    // The current login result (from the host's "init" answer or the account service), or null.
    framework::JObjectPtr LoginData;

private:
    int _logoutListener = -1;
};

}  // namespace client
