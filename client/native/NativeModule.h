#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/BaseModule.h"
#include "client/native/NativeDelegate.h"
#include "client/native/NativeHost.h"

namespace client {

// Raised to the caller of a bridge operation whose name is not in the table or that the host
// does not name a method for.
class NativeFuncError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A decimal or other number given by its text; reported as a double parsed from that text.
struct ReportNumberText {
    std::string text;
};
// A parameter value of ReportEvent.
using ReportValue = std::variant<std::string, int32_t, int64_t, uint64_t, float, double, ReportNumberText>;
// The parameters of ReportEvent by name.
using ReportParams = std::map<std::string, ReportValue>;

// The bridge to the host beside the game (Client::Ins()->Native): every host operation, one-shot
// answer callbacks and host events. Operations run on the main thread; the host may answer from
// any thread, and answers reach game code on the main loop.
class NativeModule : public BaseModule {
public:
    using Callback = NativeDelegate::Callback;

    // The host for this process (null: no host; operations log and return defaults).
    static void SetHost(std::shared_ptr<NativeHost> host);
    static NativeHost* Host();
    // The package identifier whose ".AppActivity" class is asked to load the host.
    static void SetPackageIdentifier(std::string id);
    // The engine's device unique identifier source (default: the machine id of this computer).
    static void SetDeviceUniqueIdentifierSource(std::function<std::string()> source);
    // Forgets the host instance, bridge class and cached device id; empties the answer queue.
    static void ResetStatics();

    // Finds the host bridge once: loadAll, getV(2) for the bridge class, then its "ins" method.
    // True when the bridge instance is known.
    static bool GetJavaIns();
    // The host's method name for an operation; NativeFuncError "NativeFunc <name> not found in
    // dict" for a name outside the table and "NativeFunc <name> not found" when the host names none.
    static std::string getFunc(std::string_view name);
    // Hands answers and events that arrived on other threads to the bridge; main loop, each frame.
    static void PumpHostQueue();
    // Called by the host receiver from a thread other than the main one.
    static void QueueFromHost(std::function<void()> delivery);

    // Makes the delegate, listens to "Config.Update", hands the host its receiver, calls "init"
    // and calls cb once the host answered (after merging "Config" and storing "LoginData").
    void Init(InitCallback cb) override;

    void ReportEvent(const std::string& actionId, const std::optional<ReportParams>& parameters);
    std::string GetChannelName();
    std::string GetPkgType();
    // The cached, then stored ("UDID"), then host device id; blanks removed, the all-zero id
    // replaced by the engine's identifier; stored once found.
    std::string GetDeviceID();
    // The host's device information; an empty object when its text is not an object.
    NativeAnswer GetDeviceInfo();
    // ext's JSON text ("{}" when ext is null) and cb's id.
    void Login(const NativeAnswer& ext, Callback cb);
    void Logout();
    void Order(const framework::JObject& info, Callback cb);
    void Restore(const framework::JObject& info, Callback cb);
    void CheckSubscription(const framework::JObject& info, Callback cb);
    void UpdatePrice(const framework::JObject& info);
    void OpenUserCenter();
    void Quit();
    void Home();
    // In TV mode shows the URL as a QR code dialog and calls no host; otherwise "openWebView".
    void OpenNativeView(const std::string& url);
    void Review();
    void MoreGame();
    void InitAds();
    void UpdateAdsConfig(const framework::JObject& info);
    bool IsVideoAdsReady(const std::string& placement);
    void ShowVideoAds(const std::string& placement, Callback start, Callback finish);
    void ShowInterAds(const std::string& placement, Callback start, Callback finish);
    void ShowBannerAds(const std::string& placement, Callback start, Callback finish);
    void HideBannerAds();
    void ShowNativeAds(const std::string& placement, const std::string& info);
    void HideNativeAds();
    void ShowFloatAds(const std::string& placement, const std::string& info);
    void HideFloatAds();
    void ShowBoxAds(const std::string& placement, const std::string& info);
    void HideBoxAds();
    void InitLeaderboard();
    void ShowLeaderboard(const std::string& id);
    void ReportLeaderboard(const std::string& id, int64_t score);
    void Share(const std::string& text, const std::string& imagePath, const std::string& url);
    void Vibrator(int duration, int amplitude);
    void ConnectSNS(const std::string& snsName, Callback cb);
    void LocalNotification(const std::string& title, const std::string& message, int64_t time,
                           bool isRepeatDay);
    void CleanNotification();
    void CameraScan(Callback cb);
    void SavePhoto(Callback cb, const std::string& fileName, const std::vector<uint8_t>& image);
    void CheckCloudArchive(const std::string& fileName, Callback cb);
    void UploadCloudArchive(const std::string& fileName, Callback cb);
    void DownloadCloudArchive(const std::string& fileName, Callback cb);

    // Adds a listener of a host event; returns its id for RemoveEvent.
    int RegisterEvent(const std::string& evt, NativeDelegate::Listener cb);
    void RemoveEvent(const std::string& evt, int listenerId);
    // Delivers a host event by hand, at once.
    void OnEvent(const std::string& evt, const std::string& content);
    // Calls cb at once with {"Status": true}; no host call.
    void RequestTracking(Callback cb);

    // Callback and event routing, made in Init.
    std::unique_ptr<NativeDelegate> nativeDelegate;

private:
    HostResult Invoke(std::string_view operation, HostArgs args);
    std::string InvokeString(std::string_view operation, HostArgs args = {});
    int Wrap(Callback cb);
};

}  // namespace client
