#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/ads/AdShowTime.h"
#include "client/ads/AdsModule.h"
#include "client/ads/ZunoAdInfo.h"
#include "engine/web/WebRequest.h"
#include "framework/json/JToken.h"

namespace client {

// The house-ads service client: fetches one ad at a time for this game and device, and answers
// the hiding schedule. Made by the advertising module in TV mode only. Fetches are not serialised:
// every successful answer replaces AdInfo, so the last to arrive wins; a failed one keeps it.
class ZunoAds : public HouseAds {
public:
    static constexpr const char* GET_ADV = "/api/Adv/get_adv";
    static constexpr const char* GET_ADV_REWARD = "/api/Adv/get_adv_reward";
    // The error text of an answer that is empty or not a JSON object.
    static constexpr const char* EMPTY_ANSWER = "返回值为空";
    // The error text when no house-ads service is configured (nothing is sent).
    static constexpr const char* NO_SERVICE = "No house-ads service";

    using AdCallback = std::function<void(bool ok, const ZunoAdInfoPtr& info, const std::string& error)>;
    using ApiCallback =
        std::function<void(bool ok, const framework::JTokenPtr& data, const std::string& error)>;

    ZunoAds();
    ~ZunoAds() override;

    // The base address of the service (the settings' "houseAds"); empty when none.
    static std::string BASE_URL();
    // The form fields every request starts with: "app_id" (the configuration's ZunoAppID), "udid".
    static engine::WebForm BaseForm();

    // Fetches a first ad with no callback.
    void Init();
    // Posts GET_ADV; on success AdInfo becomes the new ad.
    void GetAd(AdCallback onDone);
    // Posts form to BASE_URL() + path and reads the answer {"code", "data", "msg"} (main thread):
    // transport error → (false, none, error); no object → (false, none, EMPTY_ANSWER); code 1 →
    // (true, "data", ""); else (false, none, "msg"); a token-model exception, onDone's own
    // included, → (false, none, its message), logged.
    static void RequestAPI(const engine::WebForm& form, const std::string& path, ApiCallback onDone);

    // HouseAds.
    void Start() override { Init(); }
    framework::JObjectPtr Info() override;
    ZunoAdInfoPtr CurrentAd() override { return AdInfo; }
    // No schedule configured: true; else a fresh ShowTime answers.
    bool IsShow() override;
    // The held ad when not yet rewarded opens the dialog; else a fetch behind the waiting
    // indicator opens it, or shows the error as a tip and answers onReward(false).
    void Show(std::function<void(bool)> onReward) override;
    void FetchNext() override { GetAd(nullptr); }

    // The current ad; none until the first successful fetch.
    ZunoAdInfoPtr AdInfo;
    std::optional<AdShowTime> ShowTime;

private:
    // Answers of requests still in flight reach this object only while it lives.
    std::shared_ptr<ZunoAds*> _self;
};

}  // namespace client
