#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "framework/json/JToken.h"

namespace engine {
class WebRequest;
}

namespace client {

// What a house ad invites the viewer to do.
enum class ZunoAdType { Install = 1, View = 2 };

// One house ad as the house-ads service describes it, with its picture and the QR code of its
// link once loaded. Both pictures are loaded at most once per object. Main thread only.
class ZunoAdInfo : public std::enable_shared_from_this<ZunoAdInfo> {
public:
    // Pending picture-load callbacks held at once; a later one is answered at once.
    static constexpr std::size_t MAX_WAITING = 8;

    // Reads "id" (integer), "type" (by number), "url", "img" (text) and the optional "rewarded";
    // throws the token model's exception when a required member is missing or of the wrong kind.
    explicit ZunoAdInfo(const framework::JObject& data);

    // {"id", "type" (its number), "url", "img", "rewarded"}.
    framework::JObjectPtr ToJson() const;

    // Claims the reward at the service. On success IsRewarded becomes true before onDone gets the
    // answer's "reward"; on failure the error shows as a tip and onDone(false).
    void GetReward(std::function<void(bool rewarded)> onDone);
    // Loads the picture (cache first, else the web) and makes the QR code, then calls onDone; at
    // once when the picture is there already or there is no picture address.
    void LoadADTextureAysnc(std::function<void()> onDone);
    // The same, now, through the cache's blocking read.
    void LoadADTexture();
    // Takes a finished download: a picture becomes ADTexture, the QR code is made and the download
    // saved in the cache; an error or no picture logs "Download Texture Fail! Error:" and keeps none.
    void SetPic(const engine::WebRequest& download);
    // Makes QRCodeTexture from ADUrl when there is a link and a picture.
    void MergeQRCode();

    // True while an asynchronous picture load is in flight.
    bool loading() const { return _loading; }

    int ID = 0;
    ZunoAdType ADType = ZunoAdType::Install;
    std::string ADUrl;
    std::string ImageUrl;
    bool IsRewarded = false;
    engine::SpritePtr ADTexture;
    engine::SpritePtr QRCodeTexture;
    // "<persistent data>/ADImages/<ID>": the cache path of the picture.
    std::string texturePath;

private:
    bool _loading = false;
    std::vector<std::function<void()>> _waiting;
};

using ZunoAdInfoPtr = std::shared_ptr<ZunoAdInfo>;

}  // namespace client
