#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/ResourceLoader.h"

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
};

}  // namespace framework
