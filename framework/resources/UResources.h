#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/ResourceLoader.h"
#include "engine/web/WebRequest.h"

namespace framework {

// Turns a loaded resource into T: T::FromResource when T has one (assets built from a file,
// such as Atlas), else a checked cast. Null when the resource is missing or of another class.
template <class T>
std::shared_ptr<T> ResourceAs(const engine::ResourcePtr& r) {
    if constexpr (requires { T::FromResource(r); }) {
        return T::FromResource(r);
    } else {
        return std::dynamic_pointer_cast<T>(r);
    }
}

// Loads by plain path: a patched copy when there is one, else the packaged resource, else null.
class UResources {
public:
    using Callback = engine::ResourceLoader::Callback;
    using TextCallback = engine::ResourceLoader::TextCallback;

    // Any kind the path names.
    static engine::ResourcePtr Load(std::string_view path);
    // The resource of that kind.
    static engine::ResourcePtr Load(std::string_view path, engine::ResourceKind type);
    // The resource as class T (its kind T::KIND); null when missing or of another class.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return ResourceAs<T>(Load(path, T::KIND));
    }
    // Delivered at the end of the frame; requests for a path already waiting share its load.
    static void LoadAsync(std::string_view path, Callback onDone);
    static void LoadAsync(std::string_view path, engine::ResourceKind type, Callback onDone);
    template <class T>
    static void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<T>)> onDone) {
        LoadAsync(path, T::KIND, [onDone = std::move(onDone)](engine::ResourcePtr r) {
            if (onDone) onDone(ResourceAs<T>(r));
        });
    }
    // File of the patched copy of path, or none.
    static std::optional<std::string> ReqFile(std::string_view path);
    // A streaming asset's text (an updated copy wins), read now; none when it fails.
    static std::optional<std::string> LoadStreamingAsset(std::string_view path);
    // The same, delivered at the end of the frame.
    static void LoadStreamingAssetAsync(std::string_view path, TextCallback onDone);

    // Download cache: the file of url under path is path followed by the decimal text of
    // AssetHash(url) (plain concatenation, so path usually ends in "/").
    using AssetCallback = std::function<void(const engine::WebRequest& www)>;
    // A stable 32-bit hash of url (FNV-1a over its bytes).
    static std::uint32_t AssetHash(std::string_view url);
    static std::string AssetFile(std::string_view path, std::string_view url);
    // The cached file when it exists ("file:///" + file), else url, read now: blocks until the
    // read ends or DEFAUT_TIMEOUT seconds passed. Errors arrive in the result's error().
    static engine::WebRequestPtr LoadAsset(std::string_view path, std::string_view url);
    // The same through the web-request queue, delivered from the frame loop.
    static void LoadAssetAsync(std::string_view path, std::string_view url, AssetCallback onDone);
    // Writes a download that finished without error into the cache (folders made, the file
    // replaced atomically) unless a cached file exists already. False when nothing was written.
    static bool SaveAsset(std::string_view path, std::string_view url, const engine::WebRequest& www);
    // Deletes the cached file when it exists.
    static void RemoveAsset(std::string_view path, std::string_view url);
    // Unix seconds of the cached file's last write, or none when it is not cached.
    static std::optional<std::int64_t> AssetTime(std::string_view path, std::string_view url);
};

}  // namespace framework
