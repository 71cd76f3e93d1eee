#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "framework/json/JToken.h"

namespace game {

class Plane;
class GiftBox;

// Sound effects of the hangar, in the clip order of the sound set.
enum class SoundOther { Goal = 0, Merge, Return, Start, Unswap, Buy, MergeNew, LevelUp, Run };

// Music of a scene: none, the home loop, the speed-x2 loop.
enum class MusicType { None = 0, MainMusic = 1, SpeedX2 = 2 };

// Daily-task kinds the hangar counts.
enum class TaskType { Merge = 1001, BuyPlane = 1002, GetRuby = 1003 };

// What the player hears and sees outside the hangar's own nodes: effects, music, the toast, and
// whether a dialog covers the screen. Default: silent, no toast, one layer (no dialog).
class HangarPresentation {
public:
    virtual ~HangarPresentation() = default;
    virtual void PlaySound(SoundOther sound, float volume) = 0;
    virtual void PlayMusic(MusicType music) = 0;
    virtual bool IsMusicPlaying(MusicType music) = 0;
    virtual void ShowToast(const std::string& text) = 0;
    // Layers of the top page; a dialog is open when it is above 1.
    virtual int TopPageLayerCount() = 0;
};

// Dialogs the hangar opens. Default: none opens; a side dialog shows the DIALOG_COMING toast.
class HangarDialogs {
public:
    // Text key of the toast a side dialog's button shows while that dialog is not built.
    static constexpr const char* DIALOG_COMING = "Dialog_Coming";
    virtual ~HangarDialogs() = default;
    // The new-plane dialog for the merged-from index.
    virtual void ShowMergePlane(int index) = 0;
    virtual void ShowNoMoney() = 0;
    // Offers a free upgrade of plane (index = its level - 1); type 0 after a purchase, 1 after a merge.
    virtual void ShowFreeUpgrade(int index, Plane* plane, int type) = 0;
    virtual void ShowOfflineEarning(int seconds) = 0;
    virtual void ShowAutoMergeHelp() = 0;
    virtual void ShowSpeedX2Help() = 0;
    virtual void ShowLevelUpBonus(int level) = 0;
    virtual void ShowGiftBox(GiftBox* box) = 0;
    // The side dialogs behind the hangar's buttons.
    virtual void ShowCareer() = 0;
    virtual void ShowShop() = 0;
    virtual void ShowRubyShop() = 0;
    virtual void ShowSpeedX2Dialog() = 0;
    virtual void ShowTasks() = 0;
    virtual void ShowSign() = 0;
    virtual void ShowLuckySpin() = 0;
    virtual void ShowAutoMergeDialog() = 0;
    virtual void ShowSettings() = 0;
};

// The tutorial and the hint fingers. Default: no step shown, nothing to hide or restart.
class HangarGuide {
public:
    virtual ~HangarGuide() = default;
    // The step shown; 0 = none.
    virtual int Step() = 0;
    // Goes to the next step after that many seconds.
    virtual void Advance(float afterSeconds) = 0;
    virtual void Hide() = 0;
    // Starts the hint routine again (merge finger, buy finger).
    virtual void RestartHints() = 0;
    // Hides the merge finger when it points at plane.
    virtual void HideHintOn(Plane* plane) = 0;
    virtual void HideBuyHint() = 0;
};

// Daily sign-in and daily tasks. Default: nothing to sign, no red point, counts dropped.
class HangarDaily {
public:
    virtual ~HangarDaily() = default;
    virtual bool CanSign() = 0;
    virtual bool TaskShowsRedPoint() = 0;
    virtual void AddTask(TaskType type, int count) = 0;
    virtual void SaveTasks() = 0;
};

// Advertising: rewarded videos, interstitials, the banner and the interstitial pacing table.
// Default: no video ready, nothing shown (an interstitial's finish still runs); the pacing table
// is "ChannelAd" of the live client's configuration. Pacing, tips and rewards are Utils' work;
// this seam only reaches the advertising service.
class HangarAds {
public:
    using Done = std::function<void()>;
    // finish gets the host's answer object (null when there is none).
    using VideoDone = std::function<void(const framework::JObjectPtr&)>;
    virtual ~HangarAds() = default;
    virtual bool IsVideoReady(const std::string& placement) = 0;
    virtual void ShowVideo(const std::string& placement, Done start, VideoDone finish) = 0;
    virtual void ShowInter(const std::string& placement, Done start, Done finish) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    // The pacing table ({"placement": count}); null when this source has none (no pacing).
    virtual framework::JTokenPtr ChannelAdTable() = 0;
};

// Analytics events with their parameter names and values. Default: dropped.
class HangarAnalytics {
public:
    virtual ~HangarAnalytics() = default;
    virtual void Event(const std::string& name, const std::map<std::string, std::string>& params) = 0;
};

// Local notifications. Default: none registered.
class HangarNotifications {
public:
    virtual ~HangarNotifications() = default;
    // Registers the daily reminder at hour:minute local time.
    virtual void AddRepeat(const std::string& text, int hour, int minute) = 0;
    // Sends a one-off notification that many seconds from now.
    virtual void Send(const std::string& text, int64_t delaySeconds) = 0;
};

// The hangar's calls into features built elsewhere: one typed interface per feature, each with a
// default until a feature installs its own. Installing a feature is one Set call; Set(nullptr)
// puts the default back. A debug build logs once per feature when a call reaches a default that
// does nothing. Owned by the hangar screen through HangarServices; hangar behaviours find it
// with Of().
class HangarSeams {
public:
    HangarSeams();
    ~HangarSeams();
    HangarSeams(const HangarSeams&) = delete;
    HangarSeams& operator=(const HangarSeams&) = delete;

    HangarPresentation& Presentation() { return _presentation ? *_presentation : *_defaultPresentation; }
    HangarDialogs& Dialogs() { return _dialogs ? *_dialogs : *_defaultDialogs; }
    HangarGuide& Guide() { return _guide ? *_guide : *_defaultGuide; }
    HangarDaily& Daily() { return _daily ? *_daily : *_defaultDaily; }
    HangarAds& Ads() { return _ads ? *_ads : *_defaultAds; }
    HangarAnalytics& Analytics() { return _analytics ? *_analytics : *_defaultAnalytics; }
    HangarNotifications& Notifications() { return _notifications ? *_notifications : *_defaultNotifications; }

    void SetPresentation(std::unique_ptr<HangarPresentation> p) { _presentation = std::move(p); }
    void SetDialogs(std::unique_ptr<HangarDialogs> d) { _dialogs = std::move(d); }
    void SetGuide(std::unique_ptr<HangarGuide> g) { _guide = std::move(g); }
    void SetDaily(std::unique_ptr<HangarDaily> d) { _daily = std::move(d); }
    void SetAds(std::unique_ptr<HangarAds> a) { _ads = std::move(a); }
    void SetAnalytics(std::unique_ptr<HangarAnalytics> a) { _analytics = std::move(a); }
    void SetNotifications(std::unique_ptr<HangarNotifications> n) { _notifications = std::move(n); }

    // A notifications feature is installed (without one the reminder texts are not looked up).
    bool HasNotifications() const { return _notifications != nullptr; }

    // The installed implementation, handed over (null when none is installed); the default serves
    // from then on. A decorator takes what is installed, wraps it and sets itself.
    std::unique_ptr<HangarPresentation> TakePresentation() { return std::move(_presentation); }
    std::unique_ptr<HangarDialogs> TakeDialogs() { return std::move(_dialogs); }
    std::unique_ptr<HangarGuide> TakeGuide() { return std::move(_guide); }
    std::unique_ptr<HangarDaily> TakeDaily() { return std::move(_daily); }
    std::unique_ptr<HangarAds> TakeAds() { return std::move(_ads); }
    std::unique_ptr<HangarAnalytics> TakeAnalytics() { return std::move(_analytics); }
    std::unique_ptr<HangarNotifications> TakeNotifications() { return std::move(_notifications); }

    // The seams of the hangar screen that holds c: those of the nearest HangarServices at or above
    // c's node; for a node outside the screen's tree (a dialog on the menu stack) the live
    // screen's; with no screen, shared defaults.
    static HangarSeams& Of(const engine::Component& c);
    // The live hangar screen's seams (HangarServices::Ins), or the shared defaults. For callers
    // that belong to no screen: the process-wide balances, dialogs on the menu stack.
    static HangarSeams& Current();

    // The implementations the game is built with: the framework's players, toast and menu stack,
    // the menu stack's new-plane dialog (the other dialogs do nothing yet), and the client's
    // advertising module with the sound paused while an ad plays.
    static std::unique_ptr<HangarPresentation> MakeFrameworkPresentation();
    static std::unique_ptr<HangarDialogs> MakeMenuDialogs();
    static std::unique_ptr<HangarAds> MakeClientAds();
    // The client's notification module (the daily reminder and the one-off ones).
    static std::unique_ptr<HangarNotifications> MakeClientNotifications();
    // Events raised through the client's analytics module (the StatEvent catalogue).
    static std::unique_ptr<HangarAnalytics> MakeClientAnalytics();

private:
    std::unique_ptr<HangarPresentation> _presentation, _defaultPresentation;
    std::unique_ptr<HangarDialogs> _dialogs, _defaultDialogs;
    std::unique_ptr<HangarGuide> _guide, _defaultGuide;
    std::unique_ptr<HangarDaily> _daily, _defaultDaily;
    std::unique_ptr<HangarAds> _ads, _defaultAds;
    std::unique_ptr<HangarAnalytics> _analytics, _defaultAnalytics;
    std::unique_ptr<HangarNotifications> _notifications, _defaultNotifications;
};

// The component on the root node of the hangar screen that owns its seams. The HomeController
// adds it when it wakes, before the other hangar behaviours wake, and installs the game's
// features into it (InstallHangarFeatures); a test swaps in fakes before the first frame. Ins is
// the screen made last while it lives (an older screen destroyed later leaves it alone).
class HangarServices : public engine::Singleton<HangarServices> {
public:
    HangarSeams seams;
};

// Installs the features the game is built with into a screen's seams: the one place where a
// feature registers, one Set line per feature. Runs when the hangar screen wakes.
void InstallHangarFeatures(HangarSeams& seams);

// Registers the behaviours of the features built outside the hangar (their templates sit on the
// hangar screen and its dialogs); RegisterHangarBehaviours calls it.
void RegisterFeatureBehaviours();

}  // namespace game
