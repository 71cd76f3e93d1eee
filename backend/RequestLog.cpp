#include "backend/RequestLog.h"

namespace backend {

void RequestLog::Record(const std::string& path, std::string encoding, std::string contentType,
                        std::string body) {
    std::lock_guard lock(_mutex);
    if (_last.size() >= MAX_PATHS && !_last.contains(path)) {
        auto oldest = _last.begin();
        for (auto it = _last.begin(); it != _last.end(); ++it)
            if (it->second.recorded < oldest->second.recorded) oldest = it;
        _last.erase(oldest);
    }
    Slot& slot = _last[path];
    slot.recorded = ++_records;
    Entry& e = slot.entry;
    e.encoding = std::move(encoding);
    e.contentType = std::move(contentType);
    e.body = std::move(body);
    ++e.count;
}

std::optional<RequestLog::Entry> RequestLog::Last(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _last.find(path);
    if (it == _last.end()) return std::nullopt;
    return it->second.entry;
}

}  // namespace backend
