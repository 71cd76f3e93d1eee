#pragma once

namespace framework {

// Pool callbacks of a component on a pooled instance's root.
class IUIPoolBehaviour {
public:
    virtual ~IUIPoolBehaviour() = default;
    // Right after the pool handed out the instance (new or reused), activated.
    virtual void OnUISpawned() = 0;
    // Right after the pool took the instance back, before it is destroyed or hidden.
    virtual void OnUIDespawn() = 0;
};

}  // namespace framework
