#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json/JToken.h"

namespace client {

// The client configuration: typed settings, start-up keys from the packaged "ClientConfig"
// resource, and three remote layers (native, server, third) read through a layered lookup.
class ClientConfig {
public:
    // The DES key and IV the packaged resource is decoded with.
    struct DESKey {
        std::string key;
        std::string iv;
    };

    ClientConfig();
    // Stops listening to the back-end centre's remote configuration.
    ~ClientConfig();
    ClientConfig(const ClientConfig&) = delete;
    ClientConfig& operator=(const ClientConfig&) = delete;

    // A configuration with initial values and the six start-up keys of the packaged resource;
    // a resource that is missing or does not decode to a JSON object gives their absent values.
    static std::unique_ptr<ClientConfig> Load();
    // Base64 -> DES-CBC/PKCS#7 -> UTF-8 text; none when any step fails.
    static std::optional<std::string> Decode(std::string_view packed, const DESKey& key);
    // The key setting: an explicit override, else the packaged "DESKey" record (key, iv).
    static DESKey CurrentDESKey();
    // Overrides the packaged key record; none goes back to it.
    static void SetDESKey(std::optional<DESKey> key);
    // Where CheckUpdateURL and FeedbackURL come from (the back-end centre); null: leave them.
    static void SetCenterUrlSource(std::function<std::optional<std::string>()> checkUpdate,
                                   std::function<std::optional<std::string>()> feedback);
    // Back to the packaged key and no centre.
    static void ResetStatics();

    // Takes "Version", "VersionCode", "TVMode", "Log", "ShowFPS" and "OrbalAppID" from data, and
    // merges every remote configuration the back-end centre announces into the server layer.
    void Set(const framework::JObject& data);
    // Re-reads the layered keys into the typed fields; an absent key keeps the field's value.
    void Update();
    // The value of name in the first layer that holds a valid one (third, server, native); else
    // the native layer's absent value.
    framework::JTokenPtr operator[](std::string_view name) const;
    // Merge config into that layer and refresh (when present); then fire OnChange either way.
    void UpdateNativeConfig(const framework::JObjectPtr& config);
    void UpdateServerConfig(const framework::JObjectPtr& config);
    void UpdateThirdConfig(const framework::JObjectPtr& config);
    // {"TVMode", "Log", "ShowFPS", "OrbalAppID"}.
    framework::JObjectPtr ToJson() const;

    // Subscribes to OnChange; returns the id for RemoveOnChange.
    int AddOnChange(std::function<void()> cb);
    void RemoveOnChange(int id);

    std::string Version;
    int VersionCode = 0;
    bool TVMode = false;
    bool Log = false;
    bool ShowFPS = false;
    std::string OrbalAppID;
    bool SupportIAP = false;
    bool SupportFeedback = true;
    bool SupportUserCenter = true;
    bool SupportCDKey = false;
    bool SupportQRCode = false;
    bool SupportShare = true;
    bool SupportLeaderboard = false;
    bool SupportSNS = false;
    bool SupportMoreGame = false;
    bool SupportScan = false;
    std::optional<std::string> CheckUpdateURL;
    std::optional<std::string> FeedbackURL;
    std::string ShareURL;
    std::string TypeName = "test";
    bool CanAutoLogin = false;
    bool SupportPay = false;
    bool SupportQuit = false;
    bool SupportReview = false;
    bool UseZuno = false;
    std::string ZunoAppID;
    bool IsVantolex = false;
    bool IsConnectSNS = false;
    framework::JArrayPtr AdHideTime;
    framework::JObjectPtr NativeConfig;
    framework::JObjectPtr ServerConfig;
    framework::JObjectPtr ThirdConfig;

private:
    void UpdateLayer(framework::JObjectPtr& layer, const framework::JObjectPtr& config);
    void FireOnChange();

    std::map<int, std::function<void()>> _onChange;
    int _nextOnChange = 0;
    int _configInited = 0;
};

}  // namespace client
