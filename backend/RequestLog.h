#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace backend {

// The last request of each routed path as it arrived (Content-Encoding, Content-Type and the body
// before any decoding), kept only when the test control routes are on so a test can check the
// bytes a client sent. At most one request per route path; a body is at most the server's body
// limit. Thread-safe.
class RequestLog {
public:
    struct Entry {
        std::string encoding, contentType, body;
        std::int64_t count = 0;  // requests of the path seen so far
    };
    void Record(const std::string& path, std::string encoding, std::string contentType, std::string body);
    std::optional<Entry> Last(const std::string& path) const;

private:
    mutable std::mutex _mutex;
    std::map<std::string, Entry> _last;
};

}  // namespace backend
