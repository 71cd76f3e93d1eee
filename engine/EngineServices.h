#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// The engine's shared services: canvas and sprite renderer registries, screen size, template
// registry and cache, font library, UI asset loaders, texture cache, atlas handlers and held UI
// presses. Each subsystem keeps its state as a Service defined in its own .cpp and reaches it
// through EngineServices::Current().Get<State>(). The live Engine owns one set, so destroying the
// engine destroys them all and a new engine starts clean. With no engine alive, Current() is a
// standby set that the next Engine adopts: configuration done before the engine exists
// (registered behaviours, loaders, the screen size) belongs to that engine. Main thread only.
class EngineServices {
public:
    // Base of one subsystem's state; created empty on first use, destroyed with its set.
    struct Service {
        virtual ~Service() = default;
    };

    EngineServices() = default;
    // Destroys the services in the reverse order of their creation.
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // The live engine's services, else the standby set (created on first use).
    static EngineServices& Current();
    // Hands the standby set to a new engine (an empty set when there is none).
    static std::unique_ptr<EngineServices> TakeStandby();
    // Destroys the standby set, if any: what was configured with no engine alive is forgotten.
    static void DropStandby();
    // True when a standby set exists (something was configured with no engine alive).
    static bool HasStandby();

    // The state of type T in this set, created on first use.
    template <class T>
    T& Get() {
        static const size_t id = NextId();
        if (id >= _slots.size()) _slots.resize(id + 1);
        if (!_slots[id]) {
            _slots[id] = std::make_unique<T>();
            _order.push_back(id);
        }
        return static_cast<T&>(*_slots[id]);
    }
    // How many services this set has created.
    size_t Count() const { return _order.size(); }

private:
    static size_t NextId();
    std::vector<std::unique_ptr<Service>> _slots;
    std::vector<size_t> _order;  // slot ids in creation order
};

}  // namespace engine
