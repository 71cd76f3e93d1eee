#include "backend/RequestLog.h"

namespace backend {

void RequestLog::Record(const std::string& path, std::string encoding, std::string contentType,
                        std::string body) {
    std::lock_guard lock(_mutex);
    auto& e = _last[path];
    e.encoding = std::move(encoding);
    e.contentType = std::move(contentType);
    e.body = std::move(body);
    ++e.count;
}

std::optional<RequestLog::Entry> RequestLog::Last(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _last.find(path);
    if (it == _last.end()) return std::nullopt;
    return it->second;
}

}  // namespace backend
