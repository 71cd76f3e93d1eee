#include "engine/core/Component.h"

#include "engine/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const {
    return _node->name();
}
const std::string& Component::tag() const {
    return _node->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return _node->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _node->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Engine::Get().lifecycle().EnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_node->activeInHierarchy() || IsDestroying()) {
        Log::Warning("StartRoutine: '" + _node->name() + "' is inactive or destroyed; routine not started");
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // With no current engine this is a no-op, whereas StartRoutine requires a live one.
    if (Engine* e = Engine::Current()) e->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_routines == 0) return;
    if (Engine* e = Engine::Current()) e->routines().StopAll(this);
}

void Component::RequestDestroy() {
    Engine::Get().lifecycle().QueueDestroy(this);
}

}  // namespace engine
