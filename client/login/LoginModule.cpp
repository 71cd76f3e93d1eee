#include "client/login/LoginModule.h"

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/login/ZNPassLogin.h"
#include "client/login/ZNPassUI.h"
#include "client/native/NativeModule.h"
#include "engine/core/Log.h"

namespace client {

bool LoginModule::UsesAccountService() const {
    Client* c = Client::Ins();
    return c && c->Config && c->Config->UseZuno;
}

void LoginModule::Init(InitCallback cb) {
    Client* c = Client::Ins();
    if (c && c->Native) _logoutListener = c->Native->RegisterEvent("User.Logout", [](NativeAnswer) {});
    // Once an account-service login succeeded on this device, every start uses the service.
    if (c && c->Config && !c->Config->UseZuno && !ZNPassLogin::Username().empty()) c->Config->UseZuno = true;
    if (!UsesAccountService()) {
        if (cb) cb();
        return;
    }
    ZNPassLogin::SetAppID(c->Config->ZunoAppID);
    ZNPassLogin::AutoLogin([this, cb](framework::JObjectPtr result) {
        LoginData = result;
        if (cb) cb();
        if (LoginData && !ZNPassLogin::isBindCard)
            ZNPassUI::Show(ZNPassLogin::AppID, nullptr, ZNPassUIType::BindCard);
    });
}

void LoginModule::Destroy() {
    Client* c = Client::Ins();
    if (c && c->Native && _logoutListener >= 0) c->Native->RemoveEvent("User.Logout", _logoutListener);
    _logoutListener = -1;
}

void LoginModule::Login(bool isAuto, LoginCallback cb) {
    Client* c = Client::Ins();
    if (UsesAccountService()) {
        // A login made on the screen becomes the current login data, as the start's would.
        ZNPassUI::Show(
            c->Config->ZunoAppID,
            [cb = std::move(cb)](framework::JObjectPtr result) {
                // Looked up again: the screen may outlive this module.
                if (Client* now = Client::Ins(); result && now && now->Login) now->Login->LoginData = result;
                if (cb) cb(result);
            },
            ZNPassUIType::Login);
        return;
    }
    if (!c || !c->Native) {
        if (cb) cb(nullptr);
        return;
    }
    auto ext = std::make_shared<framework::JObject>();
    ext->Add("autoVisitor", isAuto);
    ext->Add("deviceid", c->Native->GetDeviceID());
    c->Native->Login(ext, [cb = std::move(cb)](NativeAnswer answer) {
        if (cb) cb(answer);
    });
}

void LoginModule::Logout() {
    if (Client* c = Client::Ins(); c && c->Native) c->Native->Logout();
}

void LoginModule::OpenUserCenter() {
    Client* c = Client::Ins();
    if (UsesAccountService()) {
        ZNPassLogin::SetAppID(c->Config->ZunoAppID);
        ZNPassLogin::OpenUserCenter();
    } else if (c && c->Native) {
        c->Native->OpenUserCenter();
    }
}

}  // namespace client
