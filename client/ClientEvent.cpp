#include "client/ClientEvent.h"

#include "client/Client.h"
#include "client/EventModule.h"
#include "engine/ProcessState.h"

namespace client {

int ClientEvent::_evtID = 0;

EventListener::EventListener(void (*fn)(ClientEvent&, const EventArgs&))
    : _target(nullptr),
      _method(std::make_shared<MethodKey<void (*)(ClientEvent&, const EventArgs&)>>(fn)),
      _fn(fn) {}

// Keys compare by address, not by text, so Register and Remove must be given the same pointer; two
// equal string literals may differ.
EventListener EventListener::Keyed(const void* target, const void* key, Fn fn) {
    return EventListener(target, std::make_shared<PointerKey>(key), std::move(fn));
}

bool EventListener::operator==(const EventListener& other) const {
    return _target == other._target && _method->Equals(*other._method);
}

ClientEvent::ClientEvent() : ID(++_evtID) {}

namespace {
// Event is null until Client::Init adds the modules, so a registration made between Create and
// Init is dropped.
EventModule* CurrentModule() {
    Client* c = Client::Ins();
    return c != nullptr ? c->Event : nullptr;
}
}  // namespace

void ClientEvent::Register(EventListener listener) {
    if (auto* m = CurrentModule()) m->Register(*this, std::move(listener));
}

void ClientEvent::Remove(const EventListener& listener) {
    if (auto* m = CurrentModule()) m->Remove(*this, listener);
}

void ClientEvent::RemoveAll() {
    if (auto* m = CurrentModule()) m->RemoveAll(*this);
}

void ClientEvent::Trigger(const EventArgs& args) {
    if (auto* m = CurrentModule()) m->Trigger(*this, args);
}

namespace {
const engine::ProcessState::Registration g_processReset("client::ClientEvent ids", &ClientEvent::ResetIds);
}

}  // namespace client
