#include "client/EventModule.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace client {

void EventModule::Init(InitCallback cb) {
    if (cb) cb();
}

void EventModule::Register(const ClientEvent& evt, EventListener listener) {
    evtMap[evt.ID].push_back(std::move(listener));
}

void EventModule::Remove(const ClientEvent& evt, const EventListener& listener) {
    auto it = evtMap.find(evt.ID);
    if (it == evtMap.end()) return;
    auto& list = it->second;
    for (auto l = list.rbegin(); l != list.rend(); ++l) {
        if (*l == listener) {
            // base() of a reverse iterator points one past its element, hence the step by next.
            // Removing A from A, B, A erases index 2 and leaves A, B.
            list.erase(std::next(l).base());
            return;
        }
    }
}

void EventModule::RemoveAll(const ClientEvent& evt) {
    evtMap.erase(evt.ID);
}

void EventModule::RemoveAll() {
    evtMap.clear();
}

void EventModule::Trigger(ClientEvent& evt, const EventArgs& args) {
    auto it = evtMap.find(evt.ID);
    if (it == evtMap.end() || it->second.empty()) return;
    // Listeners may subscribe or unsubscribe while this runs; the trigger sees the list it began with.
    const std::vector<EventListener> listeners = it->second;
    try {
        for (const auto& l : listeners) l(evt, args);
    } catch (const std::exception& e) {
        engine::Log::Error("[EventModule] listener of event " + std::to_string(evt.ID) +
                           " failed: " + e.what());
    } catch (...) {
        engine::Log::Error("[EventModule] listener of event " + std::to_string(evt.ID) + " failed");
    }
}

}  // namespace client
