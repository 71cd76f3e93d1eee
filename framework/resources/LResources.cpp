#include "framework/resources/LResources.h"

#include "framework/localization/Localization.h"

namespace framework {

using engine::ResourceKind;

engine::ResourcePtr LResources::Load(std::string_view path) {
    return Load(path, ResourceKind::Any);
}

engine::ResourcePtr LResources::Load(std::string_view path, ResourceKind type) {
    // With unkonwn current the prefix is empty, so the plain path is tried first, ahead of the
    // English folder.
    if (auto r = UResources::Load(Localization::ConvertAssetPath(path), type)) return r;
    // at() throws when the key is absent, so this relies on AllLanguages() containing en.
    const std::string& english = Localization::LanguagePath().at(LanguageEnum::en);
    if (auto r = UResources::Load(english + std::string(path), type)) return r;
    return UResources::Load(path, type);
}

void LResources::LoadAsync(std::string_view path, Callback onDone) {
    LoadAsync(path, ResourceKind::Any, std::move(onDone));
}

void LResources::LoadAsync(std::string_view path, ResourceKind type, Callback onDone) {
    // The fallback is read inside the answer so the caller still hears back in request order.
    UResources::LoadAsync(
        Localization::ConvertAssetPath(path), type,
        [plain = std::string(path), type, onDone = std::move(onDone)](engine::ResourcePtr r) {
            if (!r) r = UResources::Load(plain, type);
            if (onDone) onDone(std::move(r));
        });
}

std::optional<std::string> LResources::ReqFile(std::string_view path) {
    return UResources::ReqFile(Localization::ConvertAssetPath(path));
}

std::optional<std::string> LResources::LoadStreamingAsset(std::string_view path) {
    return UResources::LoadStreamingAsset(Localization::ConvertAssetPath(path));
}

void LResources::LoadStreamingAssetAsync(std::string_view path, TextCallback onDone) {
    UResources::LoadStreamingAssetAsync(Localization::ConvertAssetPath(path), std::move(onDone));
}

}  // namespace framework
