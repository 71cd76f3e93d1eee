#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace backend {

// The last request of each routed request path as it arrived (Content-Encoding, Content-Type and
// the body before any decoding), kept only when the test control routes are on so a test can check
// the bytes a client sent. One request per path and at most MAX_PATHS paths: routes that take a
// name in their path (patch files, ad pictures) would otherwise grow it with every new name, so a
// new path beyond the limit pushes out the one recorded longest ago. A body is at most the server's
// body limit. Thread-safe.
class RequestLog {
public:
    static constexpr std::size_t MAX_PATHS = 256;
    struct Entry {
        std::string encoding, contentType, body;
        std::int64_t count = 0;  // requests of the path seen so far
    };
    void Record(const std::string& path, std::string encoding, std::string contentType, std::string body);
    std::optional<Entry> Last(const std::string& path) const;

private:
    struct Slot {
        Entry entry;
        std::uint64_t recorded = 0;  // order of the latest record
    };
    mutable std::mutex _mutex;
    std::map<std::string, Slot> _last;
    std::uint64_t _records = 0;
};

}  // namespace backend
