#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Node;
class Collider2D;
class Engine;
struct PointerEvent;
class Routine;
class RoutineHandle;
class Lifecycle;

// The per-frame hooks a component class implements, as a bit set: the engine calls FixedUpdate,
// Update and LateUpdate only on components whose frameHooks() names them.
enum class FrameHook : uint8_t { None = 0, FixedUpdate = 1, Update = 2, LateUpdate = 4 };
constexpr FrameHook operator|(FrameHook a, FrameHook b) {
    return static_cast<FrameHook>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
// True when set names every hook in h.
constexpr bool Has(FrameHook set, FrameHook h) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(h)) == static_cast<uint8_t>(h);
}

// Where a component is in its lifecycle; only engine::Lifecycle moves it (see Lifecycle.h).
enum class LifeStage : uint8_t {
    Attached,   // on its node, not awake yet (the node is inactive)
    Batched,    // added inside an awake batch: wakes when the batch ends
    Awake,      // Awake delivered; not live and never started
    Enabled,    // live (OnEnable delivered), Start pending
    Started,    // live and started: receives the per-frame hooks
    Disabled,   // started earlier, not live now (OnDisable delivered)
    Destroyed,  // torn down: OnDestroy delivered if it was awake; deleted right after
};

// A behaviour attached to a Node. The node owns it; the engine calls its protected hooks:
//   Awake      once, when the component first exists on an active node (at AddComponent time)
//   OnEnable   each time it becomes enabled and its node active in the hierarchy
//   Start      once, before its first FixedUpdate/Update (at the start of the next frame)
//   FixedUpdate each physics step, Update and LateUpdate each frame, while started and enabled
//   OnDisable  when it stops being enabled or its node leaves the active hierarchy (and before destroy)
//   OnDestroy  once, at the end of the frame in which Destroy was requested (only if it was awake)
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // The node this component lives on (never null while the component exists).
    Node* node() const { return _node; }
    // Shorthands for the node's name, tag and lookup.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The own enabled flag; disabling calls OnDisable, enabling calls OnEnable (when the node is active).
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // True when enabled and the node is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // The lifecycle stage (see LifeStage).
    LifeStage stage() const { return _stage; }

    // Starts a routine owned by this component's node; it runs at once until its first wait.
    // Returns a non-owning handle for StopRoutine. Routines end when the node is deactivated or
    // destroyed (and on StopRoutine/StopAllRoutines); disabling the component alone does not stop them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // The per-frame hooks this class implements (none by default). A class that overrides
    // FixedUpdate, Update or LateUpdate names it here, adding to its base class's set:
    //   FrameHook frameHooks() const override { return Base::frameHooks() | FrameHook::Update; }
    // Read once each time the component becomes live.
    virtual FrameHook frameHooks() const { return FrameHook::None; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer press/drag/release on a collider of this node (drag and release follow the press).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Trigger contacts: once when a crossing begins, once when it ends.
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    // Solid contacts: enter once, stay on every physics step while touching, exit once.
    virtual void OnCollisionEnter2D(Collider2D*) {}
    virtual void OnCollisionStay2D(Collider2D*) {}
    virtual void OnCollisionExit2D(Collider2D*) {}
    // Application notifications, delivered to every active and enabled component.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Engine-internal: called right after construction on the node, before Awake (Singleton uses it).
    virtual void OnAttached() {}
    // Engine-internal: called after OnDestroy, just before deletion.
    virtual void OnDetaching() {}

private:
    friend class Lifecycle;
    friend struct ComponentAccess;
    void RequestDestroy() override;

    Node* _node = nullptr;
    bool _enabled = true;
    // Lifecycle bookkeeping, changed only by Lifecycle.
    LifeStage _stage = LifeStage::Attached;
    bool _startQueued = false;
    int _liveSlot = -1;
    int _hookSlots[3] = {-1, -1, -1};  // places in the FixedUpdate/Update/LateUpdate lists
    int _routines = 0;                 // routines owned through this component (ComponentAccess)
};

namespace detail {

// What Node::AddComponent<T> checks about T's per-frame hooks, at compile time and portably: naming
// a member through a derived class gives a pointer to member of the class that declares it, so the
// probe sees which class in T's chain last overrides each hook and frameHooks().
template <class T>
struct FrameHookProbe : T {
    template <class M>
    struct Owner;
    template <class C, class F>
    struct Owner<F C::*> {
        using type = C;
    };
    template <class C>
    static constexpr bool Overrides = !std::is_same_v<C, Component>;
    using FixedOwner = typename Owner<decltype(&FrameHookProbe::FixedUpdate)>::type;
    using UpdateOwner = typename Owner<decltype(&FrameHookProbe::Update)>::type;
    using LateOwner = typename Owner<decltype(&FrameHookProbe::LateUpdate)>::type;
    using DeclOwner = typename Owner<decltype(&FrameHookProbe::frameHooks)>::type;
    // An override is covered when frameHooks() is declared in its class or in a class derived from it.
    template <class C>
    static constexpr bool Covered = !Overrides<C> || std::is_base_of_v<C, DeclOwner>;

    // The per-frame hooks T overrides.
    static constexpr FrameHook Overridden() {
        FrameHook set = FrameHook::None;
        if (Overrides<FixedOwner>) set = set | FrameHook::FixedUpdate;
        if (Overrides<UpdateOwner>) set = set | FrameHook::Update;
        if (Overrides<LateOwner>) set = set | FrameHook::LateUpdate;
        return set;
    }
    // False when some override is newer than the last frameHooks() declaration, which then cannot
    // name it.
    static constexpr bool Declared() {
        return Covered<FixedOwner> && Covered<UpdateOwner> && Covered<LateOwner>;
    }
};

// The per-frame hooks T overrides (none known for a final class, which cannot be probed).
template <class T>
constexpr FrameHook OverriddenFrameHooks() {
    if constexpr (std::is_final_v<T>)
        return FrameHook::None;
    else
        return FrameHookProbe<T>::Overridden();
}

// Whether every per-frame hook T overrides has a frameHooks() declaration that can name it.
template <class T>
constexpr bool FrameHooksDeclared() {
    if constexpr (std::is_final_v<T>)
        return true;
    else
        return FrameHookProbe<T>::Declared();
}

}  // namespace detail

}  // namespace engine

#include "engine/core/Node.h"
