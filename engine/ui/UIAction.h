#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners for a UI event (a click, a toggle change). Invoke calls a snapshot of the
// listeners in the order they were added, so listeners may add or remove listeners while it runs.
template <class... Args>
class UIAction {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener; returns its id for RemoveListener.
    int AddListener(Listener f) {
        _listeners.push_back({++_nextId, std::move(f)});
        return _nextId;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t Count() const { return _listeners.size(); }
    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (auto& e : snapshot) e.f(args...);
    }

private:
    struct Entry {
        int id;
        Listener f;
    };
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

}  // namespace engine
