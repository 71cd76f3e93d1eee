#include "engine/ProcessState.h"

#include <utility>

#include "engine/Engine.h"

namespace engine {

namespace {

std::vector<std::pair<std::string, ProcessState::ResetFn>>& Entries() {
    static std::vector<std::pair<std::string, ProcessState::ResetFn>> e;
    return e;
}

// Random, SystemClock and the registered tween paths.
const ProcessState::Registration g_engineReset("engine::Engine statics", &Engine::ResetStatics);

}  // namespace

void ProcessState::Register(const std::string& name, ResetFn reset) {
    for (auto& [n, fn] : Entries())
        if (n == name) {
            fn = reset;
            return;
        }
    Entries().emplace_back(name, reset);
}

void ProcessState::ResetAll() {
    for (size_t i = 0; i < Entries().size(); ++i) Entries()[i].second();
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> names;
    for (const auto& e : Entries()) names.push_back(e.first);
    return names;
}

}  // namespace engine
