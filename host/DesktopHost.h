#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/native/NativeHost.h"

namespace engine {
class Engine;
}

namespace host {

// The host beside the desktop program. It answers the bridge the way a phone's host would:
// a small "init" configuration, a stable per-user device id, real device and package data,
// simulated video and interstitial ads and a simulated store checkout (state machines below that
// the program draws and drives), desktop notifications, links in the system browser, and quit.
// Main thread only; answers go to the receiver on the calling thread.
class DesktopHost : public client::NativeHost {
public:
    // What the program can change (a debug menu or the command line).
    struct Settings {
        // Whether a rewarded video is ready (the debug switch for "no fill").
        bool videoAdsReady = true;
        // Seconds a simulated video runs before it counts as watched.
        float videoSeconds = 15.0f;
        // Seconds before the player may skip a simulated video (skipping pays nothing).
        float videoSkipAfter = 3.0f;
        // Seconds a simulated interstitial shows its countdown.
        float interSeconds = 5.0f;
        // The configuration object "init" answers with, as JSON text.
        std::string initConfig = "{\"TypeName\":\"desktop\",\"SupportIAP\":true,\"SupportShare\":false}";
        // The package type and channel reported to the game.
        std::string pkgType = "desktop";
        std::string channel = "desktop";
        // Where the simulated store reports a back-end order paid (POST {"orderId"}); empty: orders
        // are answered paid without telling anyone (a build without a back end).
        std::string payUrl;
    };

    // A simulated advertisement on screen.
    struct AdSession {
        bool rewarded = false;  // a rewarded video (else an interstitial)
        std::string placement;
        float duration = 0.0f;   // seconds of the countdown
        float elapsed = 0.0f;    // seconds shown so far
        int finishId = -1;       // callback id answered on close
        float skipAfter = 0.0f;  // seconds before the player's close button shows
        // Seconds left on the countdown (0 once it has run out).
        float Remaining() const { return duration > elapsed ? duration - elapsed : 0.0f; }
        // True once the countdown has run out.
        bool Complete() const { return elapsed >= duration; }
        // True once the player may close it.
        bool CanSkip() const { return elapsed >= skipAfter; }
    };

    // A simulated store checkout on screen.
    struct Checkout {
        std::string orderJson;  // the order data the game sent
        int callbackId = -1;
    };

    // Sends a desktop notification (title, message); false when no service took it.
    using Notifier = std::function<bool(const std::string&, const std::string&)>;
    // Opens a URL in the system browser; false when it could not.
    using UrlOpener = std::function<bool(const std::string&)>;
    // The current wall-clock time in Unix milliseconds.
    using NowMillis = std::function<int64_t()>;

    DesktopHost();
    explicit DesktopHost(Settings settings);

    bool LoadAll(std::string_view activityClass) override;
    std::string GetV(int which) override;
    std::string GetFunc(int operationId) override;
    bool FetchInstance(std::string_view method) override;
    client::HostResult Call(std::string_view method, const client::HostArgs& args) override;

    Settings& settings() { return _settings; }

    // The ad on screen, or null.
    const AdSession* CurrentAd() const { return _ad.get(); }
    // Advances the ad countdown and fires due notifications; once per frame with real seconds.
    void Tick(float realDt);
    // Calls Tick at the start of every frame of eng with its unscaled delta; returns the hook id.
    int Attach(engine::Engine& eng);
    // The player closes the ad: a rewarded video answers "Status" true when watched to the end,
    // false when closed early; an interstitial answers its finish callback.
    void CloseAd();

    // The checkout on screen, or null.
    const Checkout* CurrentCheckout() const { return _checkout.get(); }
    // The player pays: the order is answered with {"Status":true,"orderId":...}.
    void Pay();
    // The player cancels: the order is answered with a non-object, which the game reads as failure.
    void CancelCheckout();

    // Runs whenever an ad or checkout appears or goes, so the program can redraw.
    std::function<void()> onScreenChanged;
    // Runs on "quit" (the program ends its loop).
    std::function<void()> onQuit;
    void SetNotifier(Notifier n) { _notifier = std::move(n); }
    void SetUrlOpener(UrlOpener o) { _opener = std::move(o); }
    void SetClock(NowMillis now) { _now = std::move(now); }

    // A scheduled local notification; time in Unix milliseconds.
    struct Notification {
        std::string title;
        std::string message;
        int64_t time;
        bool repeatDay;
    };
    // At most this many are held; scheduling another drops the soonest due one with a log line.
    static constexpr size_t MAX_NOTIFICATIONS = 256;
    // Notifications scheduled and not yet shown (repeating ones stay, moved to their next day).
    size_t PendingNotifications() const { return _notifications.size(); }
    const std::vector<Notification>& Notifications() const { return _notifications; }

    // The id a user and machine give: the same text on every run for them.
    static std::string StableDeviceId(std::string_view machineId, std::string_view user);
    // A URL the browser may be given: http or https, no control characters or blanks.
    static bool IsOpenableUrl(std::string_view url);

private:
    void Answer(int id, const std::string& content);
    void Changed();
    void OpenUrl(const std::string& url);
    void FireDueNotifications();

    Settings _settings;
    std::shared_ptr<client::NativeCallback> _receiver;
    std::unique_ptr<AdSession> _ad;
    std::unique_ptr<Checkout> _checkout;
    std::vector<Notification> _notifications;
    Notifier _notifier;
    UrlOpener _opener;
    NowMillis _now;
    int _orders = 0;
};

}  // namespace host
