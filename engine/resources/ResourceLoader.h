#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resource.h"

namespace engine {

// Loads resources by path ("UI/AlphaBG", "Config") from the packaged asset root, a file of the
// patch directory taking precedence over the packaged one. Main thread only; process-wide state
// that Reset() returns to its start.
class ResourceLoader {
public:
    // Turns a found file into a resource; returns null (after logging) when it cannot.
    using Decoder = std::function<ResourcePtr(const std::string& path, const std::string& file)>;
    // Receives the result of an asynchronous load; null when nothing answers the path.
    using Callback = std::function<void(ResourcePtr)>;
    // Receives a streaming asset's text; none when it could not be read.
    using TextCallback = std::function<void(std::optional<std::string>)>;

    // The packaged asset root (default: the source tree's assets/).
    static void SetPackagedRoot(std::string dir);
    static const std::string& PackagedRoot();
    // The patch directory whose files win over packaged ones; "" for none (the default).
    static void SetPatchDir(std::string dir);
    static const std::string& PatchDir();

    // True for a relative, slash-separated path without "..", backslashes or NUL.
    static bool IsSafePath(std::string_view path);
    // The file name endings that answer a path of this kind, in the order they are tried.
    static const std::vector<std::string>& Extensions(ResourceKind kind);

    // The file that answers path as kind: the patch directory first, then the packaged root.
    static std::optional<std::string> FindFile(std::string_view path, ResourceKind kind = ResourceKind::Any);
    // Only the patch directory's file for path, or none.
    static std::optional<std::string> FindPatchedFile(std::string_view path,
                                                      ResourceKind kind = ResourceKind::Any);

    // Loads path as kind now; null when unsafe, missing or undecodable. A resource still held
    // elsewhere is shared rather than read again.
    static ResourcePtr Load(std::string_view path, ResourceKind kind = ResourceKind::Any);
    // Loads path as the resource class T (T::KIND); null when missing or of another class.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path, T::KIND));
    }
    // Loads a file named with its extension relative to the roots ("Atlas/A/plane00.svg").
    static ResourcePtr LoadFile(std::string_view relativeFile, ResourceKind kind);

    // Queues a load answered at the next Pump(), which the live Engine runs at the end of every
    // frame (the hook is installed with the first request). Requests for a path and kind already queued
    // share its one load; every callback runs in request order.
    static void LoadAsync(std::string_view path, ResourceKind kind, Callback onDone);
    // Reads assets/StreamingAssets/<path> (a patched copy wins) now; none when it fails.
    static std::optional<std::string> LoadStreamingAsset(std::string_view path);
    // Queues a streaming-asset read answered at the next Pump(), in request order.
    static void LoadStreamingAssetAsync(std::string_view path, TextCallback onDone);
    // Answers every request queued before the call; requests made by callbacks wait for the next.
    static void Pump();
    // Requests waiting for Pump().
    static size_t PendingCount();

    // Replaces the decoder of a kind (backends register sprites, clips and fonts).
    static void SetDecoder(ResourceKind kind, Decoder decoder);
    // Number of files decoded since Reset(); diagnostics for sharing and coalescing.
    static size_t DecodeCount();
    // Forgets shared resources so the next load reads files again.
    static void ClearCache();
    // Default roots, default decoders, no queue, no cache.
    static void Reset();
};

}  // namespace engine
