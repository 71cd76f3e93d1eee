#include "client/ads/ZunoAds.h"

#include <exception>
#include <utility>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ServiceBases.h"
#include "client/ads/ZunoAdDialog.h"
#include "client/login/ZNPassUI.h"
#include "client/native/NativeModule.h"
#include "engine/core/Log.h"
#include "framework/resources/HttpManager.h"
#include "framework/ui/CommonTip.h"

namespace client {

ZunoAds::ZunoAds() : _self(std::make_shared<ZunoAds*>(this)) {}

ZunoAds::~ZunoAds() = default;

std::string ZunoAds::BASE_URL() {
    return ServiceBases::Current().houseAds;
}

engine::WebForm ZunoAds::BaseForm() {
    Client* c = Client::Ins();
    std::string appId = c && c->Config ? c->Config->ZunoAppID : std::string();
    std::string udid = c && c->Native ? c->Native->GetDeviceID() : std::string();
    return {{"app_id", std::move(appId)}, {"udid", std::move(udid)}};
}

void ZunoAds::Init() {
    GetAd(nullptr);
}

void ZunoAds::RequestAPI(const engine::WebForm& form, const std::string& path, ApiCallback onDone) {
    const std::string base = BASE_URL();
    if (base.empty()) {
        // A build without a back end sends nothing and complains about nothing.
        if (onDone) onDone(false, nullptr, NO_SERVICE);
        return;
    }
    framework::HttpManager::Ins().SimplePost(
        base + path, form,
        [onDone = std::move(onDone)](const std::optional<std::string>& error, const engine::WebRequest& www) {
            if (!onDone) return;
            if (error) {
                engine::Log::Error(*error);
                onDone(false, nullptr, *error);
                return;
            }
            try {
                framework::JObjectPtr answer = framework::JObject::OptParse(www.text(), nullptr);
                if (!answer) {
                    onDone(false, nullptr, EMPTY_ANSWER);
                    return;
                }
                if ((*answer)["code"]->AsInt() == 1)
                    onDone(true, (*answer)["data"], std::string());
                else
                    onDone(false, nullptr, (*answer)["msg"]->AsString());
            } catch (const std::exception& e) {
                const std::string message = e.what();
                engine::Log::Error("[ZunoAds] " + message);
                try {
                    onDone(false, nullptr, message);
                } catch (const std::exception& again) {
                    engine::Log::Error(std::string("[ZunoAds] ") + again.what());
                }
            }
        });
}

void ZunoAds::GetAd(AdCallback onDone) {
    std::weak_ptr<ZunoAds*> self = _self;
    RequestAPI(BaseForm(), GET_ADV,
               [self, onDone = std::move(onDone)](bool ok, const framework::JTokenPtr& data,
                                                  const std::string& error) {
                   if (!ok) {
                       if (onDone) onDone(false, nullptr, error);
                       return;
                   }
                   // A "data" that is not an ad object throws; RequestAPI answers with the failure.
                   auto info = std::make_shared<ZunoAdInfo>(*data->AsObject());
                   if (auto alive = self.lock()) (*alive)->AdInfo = info;
                   if (onDone) onDone(true, info, error);
               });
}

framework::JObjectPtr ZunoAds::Info() {
    return AdInfo ? AdInfo->ToJson() : nullptr;
}

bool ZunoAds::IsShow() {
    Client* c = Client::Ins();
    const framework::JArrayPtr hide = c && c->Config ? c->Config->AdHideTime : nullptr;
    if (!hide || hide->IsNone()) return true;
    ShowTime = AdShowTime::FromConfig(hide);
    return ShowTime->IsShow();
}

void ZunoAds::Show(std::function<void(bool)> onReward) {
    if (AdInfo && !AdInfo->IsRewarded) {
        ZunoAdDialog::Show(std::move(onReward));
        return;
    }
    WaitTip::Show();
    GetAd([onReward = std::move(onReward)](bool ok, const ZunoAdInfoPtr&, const std::string& error) {
        WaitTip::Hide();
        if (ok) {
            ZunoAdDialog::Show(onReward);
            return;
        }
        framework::CommonTip::Show(error);
        if (onReward) onReward(false);
    });
}

}  // namespace client
