#pragma once
#include <functional>
#include <optional>
#include <string>

#include "framework/json/JToken.h"

namespace engine {
class WebRequest;
}

namespace client {

// The publisher's own account service, spoken to directly: visitor login, login, registration,
// real-name binding and the user-centre page. Requests are form posts through the web-request
// queue to paths under the account service's base address (the settings' "account"); with none
// configured every request fails at once with NO_SERVICE. The password, token and card number
// never reach a log line. Process-wide state, reset with the process.
class ZNPassLogin {
public:
    using LoginCallback = std::function<void(framework::JObjectPtr)>;

    static constexpr const char* ZNPASS_NAME = "zuno";
    static constexpr const char* ZNPASS_VERSION = "1000000";
    static constexpr const char* ZNPASS_USERNAME = "ZNPass_Username";
    static constexpr const char* ZNPASS_PASSWORD = "ZNPass_Password";
    static constexpr const char* ZNPASS_USERAGREE = "ZNPass_UserAgree";
    static constexpr const char* LoginTip = "本游戏适合年满6周岁以上的用户使用，请合理控制游戏时间";
    static constexpr const char* NO_SERVICE = "no account service configured";

    static std::string AppID;
    static std::string OpenID;
    static std::string Token;
    static bool isBindCard;

    // The stored credentials and consent (AES-protected store).
    static std::string Username();
    static std::string Password();
    static bool UserAgree();
    static void SetUserAgree(bool agree);

    static void SetAppID(const std::string& appID) { AppID = appID; }
    static void QuickLogin(LoginCallback cb);
    static void Login(const std::string& username, const std::string& password, LoginCallback cb);
    static void Register(const std::string& username, const std::string& password, LoginCallback cb);
    // cb gets whether the account is now bound.
    static void BindCard(const std::string& cardName, const std::string& cardID,
                         std::function<void(bool)> cb);
    // Login with the stored credentials; absent at once without them.
    static void AutoLogin(LoginCallback cb);
    static std::string FindPassword();
    static std::string UserAgreement();
    static std::string Privacy();
    // Opens the user-centre page (a QR code in TV mode); its data carries the token, so the
    // address is never logged whole.
    static void OpenUserCenter();
    // The user-centre address opened by OpenUserCenter.
    static std::string UserCenterUrl();

    // {"type": "zuno", "appid", "openid", "token"}.
    static framework::JObjectPtr LoginResult();
    // Reads an account-service login answer: the result, or absent with a tip shown.
    static framework::JObjectPtr RequestCallback(const std::optional<std::string>& error,
                                                 const std::string& body);

    static void Reset();

private:
    // RequestCallback; after a successful login or registration the typed name and password are
    // stored when the answer carries none of its own (a service need not echo the password), so the
    // next start logs in with what the player typed.
    static framework::JObjectPtr ReadAnswer(const std::optional<std::string>& error, const std::string& body,
                                            const std::string* typedName, const std::string* typedPassword);
    static void Credentials(const char* path, const char* what, const std::string& username,
                            const std::string& password, LoginCallback cb);
    static void Post(const std::string& path, std::vector<std::pair<std::string, std::string>> form,
                     std::function<void(const std::optional<std::string>&, const std::string&)> done);
};

}  // namespace client
