/*
 * Keeps pending answers by numeric id and event listeners by name. An id from WrapCallback travels
 * to the host and comes back through OnCallback, which uses it up; listeners stay until
 * RemoveEvent.
 */
#include "client/native/NativeDelegate.h"

#include <algorithm>

namespace client {

int NativeDelegate::WrapCallback(Callback cb) {
    if (!cb) return -1;
    cbList[++cbID] = std::move(cb);
    return cbID;
}

void NativeDelegate::OnCallback(int id, const std::string& content) {
    auto it = cbList.find(id);
    if (it == cbList.end()) return;
    Callback cb = std::move(it->second);
    // Erased before the call, so a second answer with this id finds nothing.
    cbList.erase(it);
    auto deliver = [cb = std::move(cb), content] { cb(Parse(content)); };
    if (_defer)
        _defer(std::move(deliver));
    else
        deliver();
}

void NativeDelegate::OnEvent(const std::string& evt, const std::string& content) {
    auto it = _evtList.find(evt);
    if (it == _evtList.end() || it->second.empty()) return;
    // Iterates over a copy, because a listener may add or remove listeners and so invalidate the
    // vector; such a change shows from the next event.
    const std::vector<Entry> listeners = it->second;
    NativeAnswer parsed = Parse(content);
    for (const auto& l : listeners) l.fn(parsed);
}

int NativeDelegate::RegisterEvent(const std::string& evt, Listener cb) {
    int id = ++_nextListener;
    _evtList[evt].push_back({id, std::move(cb)});
    return id;
}

void NativeDelegate::RemoveEvent(const std::string& evt, int listenerId) {
    auto it = _evtList.find(evt);
    if (it == _evtList.end()) return;
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.id == listenerId; }), v.end());
}

NativeAnswer NativeDelegate::Parse(const std::string& content) {
    return framework::JObject::OptParse(content, nullptr);
}

}  // namespace client
