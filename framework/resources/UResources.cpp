#include "framework/resources/UResources.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/web/WebClient.h"
#include "framework/resources/HttpManager.h"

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
    // The untyped form asks for ResourceKind::Any, so the kind of the resource received has to be
    // checked by the caller.
    ResourceLoader::LoadAsync(path, ResourceKind::Any, std::move(onDone));
}

void UResources::LoadAsync(std::string_view path, ResourceKind type, Callback onDone) {
    ResourceLoader::LoadAsync(path, type, std::move(onDone));
}

std::optional<std::string> UResources::ReqFile(std::string_view path) {
    // Uses the loader's patched-file lookup and not its load path, so an empty result does not
    // show that Load would fail.
    return ResourceLoader::FindPatchedFile(path);
}

std::optional<std::string> UResources::LoadStreamingAsset(std::string_view path) {
    return ResourceLoader::LoadStreamingAsset(path);
}

void UResources::LoadStreamingAssetAsync(std::string_view path, TextCallback onDone) {
    ResourceLoader::LoadStreamingAssetAsync(path, std::move(onDone));
}

namespace {

namespace fs = std::filesystem;

std::string CachedUrl(std::string_view path, std::string_view url) {
    const std::string file = UResources::AssetFile(path, url);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::string(url);
    const std::string absolute = fs::absolute(file, ec).string();
    return "file:///" + (absolute.starts_with('/') ? absolute.substr(1) : absolute);
}

}  // namespace

std::uint32_t UResources::AssetHash(std::string_view url) {
    std::uint32_t h = 2166136261u;
    for (char c : url) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

std::string UResources::AssetFile(std::string_view path, std::string_view url) {
    return std::string(path) + std::to_string(AssetHash(url));
}

engine::WebRequestPtr UResources::LoadAsset(std::string_view path, std::string_view url) {
    auto www = engine::WebRequest::Get(CachedUrl(path, url));
    engine::WebClient::FetchNow(*www, HttpManager::DEFAUT_TIMEOUT);
    return www;
}

void UResources::LoadAssetAsync(std::string_view path, std::string_view url, AssetCallback onDone) {
    HttpManager::Ins().SimpleGet(
        CachedUrl(path, url),
        [onDone = std::move(onDone)](const std::optional<std::string>&, const engine::WebRequest& www) {
            if (onDone) onDone(www);
        });
}

bool UResources::SaveAsset(std::string_view path, std::string_view url, const engine::WebRequest& www) {
    if (!www.isDone() || www.isAborted() || !www.error().empty()) return false;
    const fs::path file = AssetFile(path, url);
    std::error_code ec;
    if (fs::exists(file, ec)) return false;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(www.text().data(), static_cast<std::streamsize>(www.text().size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            engine::Log::Error("Cannot write the cached file " + file.string());
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        engine::Log::Error("Cannot write the cached file " + file.string());
        return false;
    }
    return true;
}

void UResources::RemoveAsset(std::string_view path, std::string_view url) {
    std::error_code ec;
    fs::remove(AssetFile(path, url), ec);
}

std::optional<std::int64_t> UResources::AssetTime(std::string_view path, std::string_view url) {
    std::error_code ec;
    const fs::path file = AssetFile(path, url);
    const auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    const auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

}  // namespace framework
