#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/decimal/decimal.h"
#include "engine/time/Timer.h"
#include "engine/ui/UIAction.h"
#include "framework/json/JToken.h"
#include "game/hangar/PlaneInfo.h"

namespace game {

// The plane catalogue and game configuration of the hangar scene. Loads "Config" when created
// (after PlaneSprite, whose side atlas decides the number of levels). Static members live for
// the process; Reset() clears them for tests.
class GameData : public engine::Singleton<GameData> {
public:
    // One row per plane level, index 0..MaxPlaneCount-1.
    std::vector<PlaneInfo> PlaneInfos;
    // The "PlaneData" array of the configuration (an empty array when absent).
    framework::JArrayPtr _planeData;
    // The free (advertisement) purchase of the plane shop is available.
    bool CanAdBuy = true;

    // The parsed configuration (an empty object when the resource is not an object).
    static inline framework::JObjectPtr _config;
    // Suffix appended to some text keys; "" when absent.
    static inline std::string OtherVer;
    // Planes grow in when they take off; true when absent.
    static inline bool StartScale = true;
    // Interstitial pacing is on (the client configuration holds "ChannelAd").
    static inline bool IsChannelAd = false;
    // Target count per placement, and the requests counted so far (memory only).
    static inline std::map<std::string, int32_t> _targetAdCount;
    static inline std::map<std::string, int32_t> ChannelAdCount;

    // Raised when a level enters the shop (the screen shows its red point).
    engine::UIAction<> redPointShown;
    // Raised when the free purchase goes away (false) or comes back (true).
    engine::UIAction<bool> freeTipChanged;

    // Reads the configuration and builds the catalogue (runs when created).
    void LoadData();
    // Catalogue price and earnings of the index. A missing or unreadable row (price not a
    // positive decimal, earnings negative or not a decimal) continues the curve of the last good
    // row below it, x4 price and x2 earnings per step; with no good row below, the price is the
    // largest decimal and the earnings 0. A plane is never free.
    engine::decimal GetPrice(int32_t index) const;
    engine::decimal GetEarnings(int32_t index) const;
    // The localized name: key "Name_" + level + OtherVer.
    std::string GetPlaneName(int32_t index) const;
    // The configuration member (a JNone named key when missing).
    static framework::JTokenPtr GetConfig(const std::string& key);
    // The row below the new highest level becomes visible; raises redPointShown.
    void RefreshPlaneInfo(int32_t unlockedLevel);
    // After a free purchase: CanAdBuy off and the marker hidden for 300 s (freeTipChanged). The
    // end is stored (Unix seconds, AD_BUY_KEY), so a restarted game waits out the rest.
    void SetAdBuy();
    // Stored end of the free purchase's cooldown in Unix seconds (0: never used).
    static int64_t AdBuyEnd();
    // Re-reads the pacing table from the advertising seam of the live catalogue's screen (the
    // client configuration's "ChannelAd" by default); logs "[IsChannelAd]=" + True/False. Runs
    // when the catalogue loads and on every change of the client configuration while it lives.
    static void OnConfigChange();
    // Counts a request at a placement; true when the interstitial may show.
    static bool SetChannelAdCount(const std::string& placement);

    // Stored help and reminder flags (default false).
    static bool PushRepeat();
    static void SetPushRepeat(bool value);
    static bool SpeedX2Help();
    static void SetSpeedX2Help(bool value);
    static bool AutoMergeHelp();
    static void SetAutoMergeHelp(bool value);

    // Seconds the free purchase stays unavailable.
    static constexpr float AD_BUY_COOLDOWN = 300.0f;
    static constexpr const char* AD_BUY_KEY = "ad_buy_time";
    // Delay of the notification sent on pause.
    static constexpr int64_t PAUSE_NOTIFICATION_DELAY = 7200;

    // Clears the static members.
    static void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void BuildCatalogue();
    void StartAdBuyCooldown(float seconds);
    // Continues a cooldown that a previous run started.
    void ResumeAdBuyCooldown();
    std::vector<engine::decimal> _prices;
    std::vector<engine::decimal> _earnings;
    engine::TimerHandle _adBuyTimer;
    // The client configuration listened to, and the subscription id.
    const void* _listenedConfig = nullptr;
    int _configListener = 0;
};

}  // namespace game
