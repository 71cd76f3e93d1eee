#include "client/login/ZNPassLogin.h"

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ServiceBases.h"
#include "client/native/NativeModule.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/resources/HttpManager.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/ui/CommonTip.h"

namespace client {

std::string ZNPassLogin::AppID;
std::string ZNPassLogin::OpenID;
std::string ZNPassLogin::Token;
bool ZNPassLogin::isBindCard = false;

namespace {

const engine::ProcessState::Registration g_processReset("client::ZNPassLogin", &ZNPassLogin::Reset);

bool LogOn() {
    Client* c = Client::Ins();
    return c && c->Config && c->Config->Log;
}

std::string DeviceId() {
    Client* c = Client::Ins();
    return c && c->Native ? c->Native->GetDeviceID() : std::string();
}

std::string Base() {
    return ServiceBases::Current().account;
}

framework::JObjectPtr ParseObject(const std::string& body) {
    try {
        if (auto o = framework::JObject::Parse(body)) return o;
    } catch (const std::exception&) {
    }
    return std::make_shared<framework::JObject>();
}

int Code(const framework::JObject& o) {
    framework::JTokenPtr code = o["code"];
    return code && code->IsValid() ? code->OptInt(-1) : -1;
}

void Tip(const std::string& text) {
    framework::CommonTip::Show(text);
}

}  // namespace

std::string ZNPassLogin::Username() {
    return framework::PlayerPrefsAES::GetString(ZNPASS_USERNAME, "");
}

std::string ZNPassLogin::Password() {
    return framework::PlayerPrefsAES::GetString(ZNPASS_PASSWORD, "");
}

bool ZNPassLogin::UserAgree() {
    return framework::PlayerPrefsAES::GetBool(ZNPASS_USERAGREE, false);
}

void ZNPassLogin::SetUserAgree(bool agree) {
    framework::PlayerPrefsAES::SetBool(ZNPASS_USERAGREE, agree);
}

void ZNPassLogin::Reset() {
    AppID.clear();
    OpenID.clear();
    Token.clear();
    isBindCard = false;
}

void ZNPassLogin::Post(const std::string& path, std::vector<std::pair<std::string, std::string>> form,
                       std::function<void(const std::optional<std::string>&, const std::string&)> done) {
    const std::string base = Base();
    if (base.empty()) {
        done(std::string(NO_SERVICE), std::string());
        return;
    }
    framework::HttpManager::Ins().SimplePost(
        base + path, form,
        [done = std::move(done)](const std::optional<std::string>& error, const engine::WebRequest& w) {
            done(error, w.text());
        });
}

framework::JObjectPtr ZNPassLogin::LoginResult() {
    auto o = std::make_shared<framework::JObject>();
    o->Add("type", std::string(ZNPASS_NAME));
    o->Add("appid", AppID);
    o->Add("openid", OpenID);
    o->Add("token", Token);
    return o;
}

framework::JObjectPtr ZNPassLogin::RequestCallback(const std::optional<std::string>& error,
                                                   const std::string& body) {
    return ReadAnswer(error, body, nullptr, nullptr);
}

framework::JObjectPtr ZNPassLogin::ReadAnswer(const std::optional<std::string>& error,
                                              const std::string& body, const std::string* typedName,
                                              const std::string* typedPassword) {
    if (error && !error->empty()) {
        if (LogOn()) engine::Log::Info("[ZNPass] RequestCallback: " + *error);
        Tip(framework::LocalizedUtil::t("GAMECLIENT_ZNPASSLOGIN_REQUESTCALLBACK_1"));
        return nullptr;
    }
    // The answer carries the password and the token: only its arrival is logged.
    if (LogOn())
        engine::Log::Info("[ZNPass] RequestCallback: an answer arrived (" + std::to_string(body.size()) +
                          " bytes)");
    framework::JObjectPtr answer = ParseObject(body);
    if (Code(*answer) != 0) {
        framework::JTokenPtr msg = (*answer)["msg"];
        Tip(msg && msg->IsString() ? msg->OptString()
                                   : framework::LocalizedUtil::t("GAMECLIENT_ZNPASSLOGIN_REQUESTCALLBACK"));
        return nullptr;
    }
    framework::JTokenPtr data = (*answer)["data"];
    framework::JObjectPtr d =
        data && data->IsObject() ? data->AsObject() : std::make_shared<framework::JObject>();
    auto text = [&](const char* name) -> std::optional<std::string> {
        framework::JTokenPtr v = (*d)[name];
        if (v && v->IsString()) return v->OptString();
        return std::nullopt;
    };
    if (auto name = text("username"))
        framework::PlayerPrefsAES::SetString(ZNPASS_USERNAME, *name);
    else if (typedName)
        framework::PlayerPrefsAES::SetString(ZNPASS_USERNAME, *typedName);
    if (auto pwd = text("password"))
        framework::PlayerPrefsAES::SetString(ZNPASS_PASSWORD, *pwd);
    else if (typedPassword)
        framework::PlayerPrefsAES::SetString(ZNPASS_PASSWORD, *typedPassword);
    OpenID = text("open_id").value_or("");
    Token = text("token").value_or("");
    framework::JTokenPtr card = (*d)["id_card"];
    isBindCard = card && card->IsBool() && card->AsBool();
    return LoginResult();
}

void ZNPassLogin::QuickLogin(LoginCallback cb) {
    const std::string device = DeviceId();
    if (LogOn())
        engine::Log::Info("[ZNPass] QuickLogin: AppID=" + AppID + " Device=" + device +
                          " Version=" + ZNPASS_VERSION);
    Post("/ucenter/user/login_with_visitor",
         {{"appid", AppID}, {"device", device}, {"version", ZNPASS_VERSION}},
         [cb = std::move(cb)](const std::optional<std::string>& e, const std::string& body) {
             framework::JObjectPtr r = RequestCallback(e, body);
             if (cb) cb(r);
         });
}

// Login and registration send the same form to their own path.
void ZNPassLogin::Credentials(const char* path, const char* what, const std::string& username,
                              const std::string& password, LoginCallback cb) {
    const std::string device = DeviceId();
    if (LogOn())
        engine::Log::Info(std::string("[ZNPass] ") + what + ": AppID=" + AppID + " Device=" + device +
                          " Version=" + ZNPASS_VERSION + " Username=" + username);
    Post(path,
         {{"username", username},
          {"pwd", password},
          {"appid", AppID},
          {"device", device},
          {"version", ZNPASS_VERSION}},
         [cb = std::move(cb), username, password](const std::optional<std::string>& e,
                                                  const std::string& body) {
             framework::JObjectPtr r = ReadAnswer(e, body, &username, &password);
             if (cb) cb(r);
         });
}

void ZNPassLogin::Login(const std::string& username, const std::string& password, LoginCallback cb) {
    Credentials("/ucenter/user/login_with_username", "Login", username, password, std::move(cb));
}

void ZNPassLogin::Register(const std::string& username, const std::string& password, LoginCallback cb) {
    Credentials("/ucenter/user/register_with_username", "Register", username, password, std::move(cb));
}

void ZNPassLogin::BindCard(const std::string& cardName, const std::string& cardID,
                           std::function<void(bool)> cb) {
    if (LogOn()) engine::Log::Info("[ZNPass] BindCard: sending the binding request");
    Post("/ucenter/user/bind_card", {{"cardname", cardName}, {"cardid", cardID}, {"token", Token}},
         [cb = std::move(cb)](const std::optional<std::string>& e, const std::string& body) {
             isBindCard = false;
             if (e && !e->empty()) {
                 if (LogOn()) engine::Log::Info("[ZNPass] BindCard Error: " + *e);
                 Tip(*e);
             } else {
                 // The answer echoes nothing secret back in the service's form; only its code is read.
                 framework::JObjectPtr answer = ParseObject(body);
                 if (LogOn()) engine::Log::Info("[ZNPass] BindCard: code " + std::to_string(Code(*answer)));
                 isBindCard = Code(*answer) == 0;
                 if (!isBindCard) {
                     framework::JTokenPtr msg = (*answer)["msg"];
                     Tip(msg && msg->IsString() ? msg->OptString() : std::string("实名认证失败"));
                 }
             }
             if (cb) cb(isBindCard);
         });
}

void ZNPassLogin::AutoLogin(LoginCallback cb) {
    const std::string name = Username(), pwd = Password();
    if (name.empty() || pwd.empty()) {
        if (cb) cb(nullptr);
        return;
    }
    Login(name, pwd, std::move(cb));
}

std::string ZNPassLogin::FindPassword() {
    return Base() + "/ucenter/user/reset_password.html";
}

std::string ZNPassLogin::UserAgreement() {
    return Base() + "/ucenter/user/license.html";
}

std::string ZNPassLogin::Privacy() {
    return Base() + "/ucenter/user/privacy.html";
}

std::string ZNPassLogin::UserCenterUrl() {
    auto data = std::make_shared<framework::JObject>();
    data->Add("appid", AppID);
    data->Add("device", DeviceId());
    data->Add("openid", OpenID);
    data->Add("token", Token);
    data->Add("username", Username());
    data->Add("redirect", false);
    // The JSON travels URL-encoded, so the address stays one valid URL.
    return Base() + "/user/my.html?" + engine::WebRequest::EncodeForm({{"data", data->ToString()}});
}

void ZNPassLogin::OpenUserCenter() {
    if (Base().empty()) {
        engine::Log::Warning(std::string("[ZNPass] user centre: ") + NO_SERVICE);
        return;
    }
    const std::string url = UserCenterUrl();
    if (LogOn()) engine::Log::Info("[ZNPass] OpenUserCenter: " + Base() + "/user/my.html");
    // In TV mode the bridge shows the address as a QR code instead of opening it.
    if (Client* c = Client::Ins(); c && c->Native) c->Native->OpenNativeView(url);
}

}  // namespace client
