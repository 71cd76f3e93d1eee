#pragma once
#include <functional>
#include <memory>
#include <string>

#include "client/BaseModule.h"
#include "client/native/NativeDelegate.h"
#include "engine/core/Vector2.h"
#include "framework/json/JToken.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace client {

class NativeModule;
class ZunoAdInfo;

// The house-advertising service the advertising module owns in TV mode. Default: no ads; the
// schedule check answers from the configuration's "AdHideTime".
class HouseAds {
public:
    virtual ~HouseAds() = default;
    // Made and started by the module's Ready in TV mode (fetches a first ad).
    virtual void Start() {}
    // The current ad's description; null when there is none.
    virtual framework::JObjectPtr Info() { return nullptr; }
    // The current ad itself (pictures included); null when there is none.
    virtual std::shared_ptr<ZunoAdInfo> CurrentAd() { return nullptr; }
    // The hiding schedule allows a house ad now.
    virtual bool IsShow();
    // Shows the held ad, or fetches one first; onReward(false) when none can be shown (the
    // default has none).
    virtual void Show(std::function<void(bool)> onReward) {
        if (onReward) onReward(false);
    }
    // Fetches the next ad with no completion.
    virtual void FetchNext() {}
};

// Advertising (Client::Ins()->Ads): turns the game's ad requests into host bridge calls, builds
// the rectangle text of placed ads and forwards the remove-ads setting. Applies no pacing.
class AdsModule : public BaseModule {
public:
    using Callback = NativeDelegate::Callback;

    static constexpr const char* ADPlace_Banner = "ADPlace_1";
    static constexpr const char* ADPlace_Charge = "ADPlace_2";
    static constexpr const char* ADPlace_UpGrade = "ADPlace_3";
    static constexpr const char* ADPlace_HighBox = "ADPlace_4";
    static constexpr const char* ADPlace_Offline = "ADPlace_5";
    static constexpr const char* ADPlace_UpGradeByBuy = "ADPlace_6";
    // Interstitial placements.
    static constexpr const char* ADPlace_Merge = "merge";
    static constexpr const char* ADPlace_OpenBox = "openBox";

    AdsModule();
    ~AdsModule() override;

    // Calls cb at once, then asks the host to initialise advertising.
    void Init(InitCallback cb) override;
    // In TV mode makes the house-ad service (unless one was installed) and starts it; otherwise
    // nothing.
    void Ready() override;

    // Sends {"IsRemoveAds": IsRemoveAds} to the host.
    void UpdateAdsConfig();
    bool IsVideoReady(const std::string& placement);
    // finish receives an object whose boolean "Status" is true when the reward was earned.
    void ShowVideo(const std::string& placement, Callback start = nullptr, Callback finish = nullptr);
    void ShowInter(const std::string& placement, Callback start = nullptr, Callback finish = nullptr);
    void ShowBanner(const std::string& placement, Callback start = nullptr, Callback finish = nullptr);
    void HideBanner();

    // Placed ads over a UI rectangle; a null rect logs an error and calls no host. With a camera
    // the corners go through its screen projection, else straight from the canvas to the screen.
    void ShowNative(const engine::RectTransform* rect, const engine::Camera* mainCamera,
                    const std::string& placement);
    void HideNative();
    void ShowFloat(const engine::RectTransform* rect, const engine::Camera* mainCamera,
                   const std::string& placement);
    void HideFloat();
    void ShowBox(const engine::RectTransform* rect, const engine::Camera* mainCamera,
                 const std::string& placement);
    void HideBox();

    // "left|top|width|height" of a rectangle from its top-left and bottom-right viewport points
    // (0..1, origin bottom-left): top is measured from the top of the screen.
    static std::string RectText(engine::Vector2 topLeft, engine::Vector2 bottomRight);
    // The placed-ad text of a UI rectangle (see ShowNative).
    static std::string RectText(const engine::RectTransform& rect, const engine::Camera* mainCamera);

    // House ads; outside TV mode there is no service: not ready, no info, nothing shown.
    framework::JObjectPtr ZunoAdInfo();
    // The current house ad itself; null outside TV mode or when none is held.
    std::shared_ptr<client::ZunoAdInfo> CurrentZunoAd();
    bool IsZunoAdReady();
    // Outside TV mode onReward is never called.
    void ShowZunoAd(std::function<void(bool)> onReward);
    void CloseZunoAd();
    // Installs the house-ad service (null: the default).
    void SetHouseAds(std::unique_ptr<HouseAds> service);

    // The remove-ads state UpdateAdsConfig sends.
    bool IsRemoveAds = false;

private:
    HouseAds& House() { return _house ? *_house : _defaultHouse; }
    static bool TVMode();
    using PlacedShow = void (NativeModule::*)(const std::string&, const std::string&);
    void ShowPlaced(const char* kind, PlacedShow show, const engine::RectTransform* rect,
                    const engine::Camera* mainCamera, const std::string& placement);

    std::unique_ptr<HouseAds> _house;
    HouseAds _defaultHouse;
};

}  // namespace client
