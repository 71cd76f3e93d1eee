#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/resources/UResources.h"

namespace framework {

// Loads from the current language's folder with fallbacks. Synchronous: language folder, then
// English folder, then no prefix. Asynchronous: language folder, then no prefix. Each step is a
// UResources load, so a patched copy wins at every step.
class LResources {
public:
    using Callback = UResources::Callback;
    using TextCallback = UResources::TextCallback;

    static engine::ResourcePtr Load(std::string_view path);
    static engine::ResourcePtr Load(std::string_view path, engine::ResourceKind type);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return ResourceAs<T>(Load(path, T::KIND));
    }
    // Delivered at the end of the frame, in request order.
    static void LoadAsync(std::string_view path, Callback onDone);
    static void LoadAsync(std::string_view path, engine::ResourceKind type, Callback onDone);
    template <class T>
    static void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<T>)> onDone) {
        LoadAsync(path, T::KIND, [onDone = std::move(onDone)](engine::ResourcePtr r) {
            if (onDone) onDone(ResourceAs<T>(r));
        });
    }
    // Only the current language's path.
    static std::optional<std::string> ReqFile(std::string_view path);
    static std::optional<std::string> LoadStreamingAsset(std::string_view path);
    static void LoadStreamingAssetAsync(std::string_view path, TextCallback onDone);
};

}  // namespace framework
