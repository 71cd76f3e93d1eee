#pragma once
#include <string>
#include <vector>

namespace engine {

// The resets of every process-wide holder, registered where each holder is defined, so one call
// puts the whole process back to its start state. A holder registers with a Registration object
// at namespace scope in its own .cpp (that file is linked whenever the holder is used); resets run
// in registration order and must not depend on each other. Engine services are not here: they
// live on the Engine and go with it. Main thread only.
class ProcessState {
public:
    using ResetFn = void (*)();

    // Registers (or, for a name already known, replaces) a reset.
    static void Register(const std::string& name, ResetFn reset);
    // Runs every registered reset.
    static void ResetAll();
    // The registered names, in registration order.
    static std::vector<std::string> Names();

    // Registers a reset during static initialisation.
    struct Registration {
        Registration(const char* name, ResetFn reset) { Register(name, reset); }
    };
};

}  // namespace engine
