#include "client/ads/ZunoAdInfo.h"

#include <utility>

#include "client/ads/ZunoAds.h"
#include "client/native/QRCode.h"
#include "engine/core/Log.h"
#include "engine/platform/PersistentData.h"
#include "engine/render/Texture.h"
#include "engine/web/WebRequest.h"
#include "framework/resources/SpriteBytes.h"
#include "framework/resources/UResources.h"
#include "framework/ui/CommonTip.h"

namespace client {

namespace {

// Pixels per module and white border (in modules) of the QR code picture.
constexpr int QR_SCALE = 8;
constexpr int QR_QUIET = 4;

// Only web addresses are fetched for a picture: the service never makes the game read its own files.
bool IsWebAddress(const std::string& url) {
    std::string head;
    for (char c : url.substr(0, 8)) head += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return head.starts_with("http://") || head.starts_with("https://");
}

}  // namespace

ZunoAdInfo::ZunoAdInfo(const framework::JObject& data) {
    ID = data["id"]->AsInt();
    ADType = static_cast<ZunoAdType>(data["type"]->AsInt());
    ADUrl = data["url"]->AsString();
    ImageUrl = data["img"]->AsString();
    IsRewarded = data["rewarded"]->OptBool(false);
    texturePath = engine::PersistentData::Path().string() + "/ADImages/" + std::to_string(ID);
}

framework::JObjectPtr ZunoAdInfo::ToJson() const {
    auto o = std::make_shared<framework::JObject>();
    o->Add("id", static_cast<std::int64_t>(ID));
    o->Add("type", static_cast<std::int64_t>(ADType));
    o->Add("url", ADUrl);
    o->Add("img", ImageUrl);
    o->Add("rewarded", IsRewarded);
    return o;
}

void ZunoAdInfo::GetReward(std::function<void(bool)> onDone) {
    engine::WebForm form = ZunoAds::BaseForm();
    form.emplace_back("adv_id", std::to_string(ID));
    // The ad stays alive until its claim is answered (at most the request's time-out).
    ZunoAds::RequestAPI(form, ZunoAds::GET_ADV_REWARD,
                        [self = shared_from_this(), onDone = std::move(onDone)](
                            bool ok, const framework::JTokenPtr& data, const std::string& error) {
                            if (ok) {
                                self->IsRewarded = true;
                                // A missing or non-boolean "reward" throws: RequestAPI answers again
                                // with the failure and its message.
                                const bool rewarded = (*data)["reward"]->AsBool();
                                if (onDone) onDone(rewarded);
                                return;
                            }
                            framework::CommonTip::Show(error);
                            if (onDone) onDone(false);
                        });
}

void ZunoAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
    if (ADTexture || ImageUrl.empty()) {
        if (onDone) onDone();
        return;
    }
    if (!IsWebAddress(ImageUrl)) {
        engine::Log::Error("Download Texture Fail! Error:not a web address");
        if (onDone) onDone();
        return;
    }
    if (_loading) {
        if (_waiting.size() < MAX_WAITING) {
            _waiting.push_back(std::move(onDone));
        } else if (onDone) {
            onDone();
        }
        return;
    }
    _loading = true;
    _waiting.push_back(std::move(onDone));
    framework::UResources::LoadAssetAsync(
        texturePath, ImageUrl, [self = shared_from_this()](const engine::WebRequest& www) {
            self->SetPic(www);
            self->_loading = false;
            std::vector<std::function<void()>> waiting = std::move(self->_waiting);
            self->_waiting.clear();
            for (auto& f : waiting)
                if (f) f();
        });
}

void ZunoAdInfo::LoadADTexture() {
    if (ADTexture || ImageUrl.empty()) return;
    if (!IsWebAddress(ImageUrl)) {
        engine::Log::Error("Download Texture Fail! Error:not a web address");
        return;
    }
    engine::WebRequestPtr www = framework::UResources::LoadAsset(texturePath, ImageUrl);
    SetPic(*www);
}

void ZunoAdInfo::SetPic(const engine::WebRequest& download) {
    engine::SpritePtr picture;
    std::string error = download.error();
    if (error.empty()) {
        picture = framework::DecodeSprite(download.text(), "ADImage" + std::to_string(ID));
        if (!picture) error = "not a picture";
    }
    if (!picture) {
        engine::Log::Error("Download Texture Fail! Error:" + error);
        return;
    }
    ADTexture = std::move(picture);
    MergeQRCode();
    framework::UResources::SaveAsset(texturePath, ImageUrl, download);
}

void ZunoAdInfo::MergeQRCode() {
    if (ADUrl.empty() || !ADTexture) return;
    std::optional<QRCode> code = QRCode::Encode(ADUrl);
    if (!code) {
        engine::Log::Error("[ZunoAds] the ad's link does not fit a QR code");
        return;
    }
    const int side = code->PixelSide(QR_SCALE, QR_QUIET);
    std::vector<uint32_t> px = code->ToPixels(QR_SCALE, QR_QUIET);
    QRCodeTexture = engine::Sprite::FromTexture(
        engine::Texture::FromPixels(side, side, px.data(), "ADQRCode"), "ADQRCode");
}

}  // namespace client
