#include "engine/EngineServices.h"

#include "engine/Engine.h"
#include "engine/ProcessState.h"

namespace engine {

namespace {

std::unique_ptr<EngineServices>& Standby() {
    static std::unique_ptr<EngineServices> s;
    return s;
}

const ProcessState::Registration g_standbyReset("engine::EngineServices standby",
                                                &EngineServices::DropStandby);

}  // namespace

EngineServices::~EngineServices() {
    while (!_order.empty()) {
        size_t id = _order.back();
        _order.pop_back();
        _slots[id].reset();
    }
}

EngineServices& EngineServices::Current() {
    if (Engine* e = Engine::Current()) return e->services();
    auto& s = Standby();
    if (!s) s = std::make_unique<EngineServices>();
    return *s;
}

std::unique_ptr<EngineServices> EngineServices::TakeStandby() {
    auto s = std::move(Standby());
    return s ? std::move(s) : std::make_unique<EngineServices>();
}

void EngineServices::DropStandby() {
    Standby().reset();
}

bool EngineServices::HasStandby() {
    return Standby() != nullptr;
}

size_t EngineServices::NextId() {
    static size_t next = 0;
    return next++;
}

}  // namespace engine
