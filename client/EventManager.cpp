#include "client/EventManager.h"
#include "engine/ProcessState.h"

namespace client {

std::unique_ptr<EventManager::Events> EventManager::_events;

EventManager::Events& EventManager::Get() {
    if (!_events) _events = std::make_unique<Events>();
    return *_events;
}

ClientEvent& EventManager::playScoreChanged() {
    return Get().playScoreChanged;
}
ClientEvent& EventManager::EnemyDestroyed() {
    return Get().EnemyDestroyed;
}
ClientEvent& EventManager::TaskComplete() {
    return Get().TaskComplete;
}

void EventManager::Reset() {
    _events.reset();
}

namespace {
const engine::ProcessState::Registration g_processReset("client::EventManager", &EventManager::Reset);
}

}  // namespace client
