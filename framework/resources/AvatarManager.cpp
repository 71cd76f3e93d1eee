#include "framework/resources/AvatarManager.h"

#include <utility>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "framework/json/JToken.h"
#include "framework/resources/Atlas.h"
#include "framework/resources/HttpManager.h"
#include "framework/resources/SpriteBytes.h"
#include "framework/resources/UResources.h"

namespace framework {

namespace {

// The "Avatars" atlas, loaded once per run.
std::shared_ptr<Atlas>& AvatarAtlas() {
    static std::shared_ptr<Atlas> atlas;
    return atlas;
}

engine::SpritePtr AtlasSprite(std::string_view name) {
    auto& atlas = AvatarAtlas();
    if (!atlas) atlas = UResources::Load<Atlas>("Avatars");
    return atlas ? atlas->GetSprite(name) : nullptr;
}

}  // namespace

void AvatarManager::GetAvatar(const JToken& urlOrNum, AvatarCallback onDone, bool keep) {
    if (urlOrNum.IsNumber()) {
        engine::SpritePtr sprite = AtlasSprite(urlOrNum.ToString());
        if (onDone) onDone(sprite);
        return;
    }
    if (!urlOrNum.IsString()) {
        engine::Log::Error("参数只能是整数或url:" + urlOrNum.ToString());
        return;
    }
    std::string url = urlOrNum.AsString();
    if (engine::SpritePtr held = TryGetAvatar(url)) {
        if (onDone) onDone(held);
        return;
    }
    HttpManager::Ins().Get(
        url,
        [url, keep, onDone = std::move(onDone)](const std::optional<std::string>& error,
                                                const engine::WebRequest& www) {
            engine::SpritePtr sprite = error ? nullptr : DecodeSprite(www.text(), url);
            if (!sprite) {
                engine::Log::Warning("Avatar download failed: " + url +
                                     (error ? " (" + *error + ")" : " (no picture)"));
                if (onDone) onDone(Placeholder());
                return;
            }
            (keep ? keepAvatars : cleanableAvatars)[url] = sprite;
            if (onDone) onDone(sprite);
        },
        {}, 0.0);
}

void AvatarManager::SetAvatarForImage(engine::Image* image, const JToken& urlOrNum, AvatarCallback,
                                      bool keep) {
    if (!image) return;
    image->sprite = Placeholder();
    engine::Ref<engine::Image> target(image);
    GetAvatar(
        urlOrNum,
        [target](engine::SpritePtr sprite) {
            if (engine::Image* img = target.Get(); img && !img->IsDestroying())
                img->sprite = std::move(sprite);
        },
        keep);
}

engine::SpritePtr AvatarManager::TryGetAvatar(std::string_view url) {
    if (auto it = keepAvatars.find(url); it != keepAvatars.end()) return it->second;
    if (auto it = cleanableAvatars.find(url); it != cleanableAvatars.end()) return it->second;
    return nullptr;
}

void AvatarManager::cleanAvatars() {
    cleanableAvatars.clear();
}

engine::SpritePtr AvatarManager::Placeholder() {
    return AtlasSprite("0");
}

void AvatarManager::Reset() {
    AvatarAtlas().reset();
    keepAvatars.clear();
    cleanableAvatars.clear();
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::AvatarManager", &AvatarManager::Reset);
}

}  // namespace framework
