#include "framework/resources/UResources.h"

namespace framework {

using engine::ResourceKind;
using engine::ResourceLoader;

engine::ResourcePtr UResources::Load(std::string_view path) {
    return ResourceLoader::Load(path);
}

engine::ResourcePtr UResources::Load(std::string_view path, ResourceKind type) {
    return ResourceLoader::Load(path, type);
}

void UResources::LoadAsync(std::string_view path, Callback onDone) {
    ResourceLoader::LoadAsync(path, ResourceKind::Any, std::move(onDone));
}

void UResources::LoadAsync(std::string_view path, ResourceKind type, Callback onDone) {
    ResourceLoader::LoadAsync(path, type, std::move(onDone));
}

std::optional<std::string> UResources::ReqFile(std::string_view path) {
    return ResourceLoader::FindPatchedFile(path);
}

std::optional<std::string> UResources::LoadStreamingAsset(std::string_view path) {
    return ResourceLoader::LoadStreamingAsset(path);
}

void UResources::LoadStreamingAssetAsync(std::string_view path, TextCallback onDone) {
    ResourceLoader::LoadStreamingAssetAsync(path, std::move(onDone));
}

}  // namespace framework
