#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Node;

// Engine-internal: every component lifecycle transition, in one place. Node, Component and Engine
// report what happened (attached, node (de)activated, flag flipped, destroy requested, frame step)
// and the lifecycle moves each component's LifeStage and delivers the hooks:
//
//   Attached/Batched --wake--> Awake --go live--> Enabled --Start--> Started
//                                ^                  |                  |  ^
//                                +---- go dark -----+      go dark     v  | go live
//                                                                   Disabled
//   any stage --teardown--> Destroyed (OnDestroy only when it had woken)
//
// A component is live (Enabled or Started) exactly when CanGoLive holds: awake, own flag on, node
// active in the hierarchy, not being destroyed. The live ones are kept in activation order, and per
// frame hook in lists of the components that declared that hook (Component::frameHooks).
class Lifecycle {
public:
    Lifecycle() = default;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Right after node took ownership of c: binds c to node, runs OnAttached, then wakes c (and makes
    // it live) when the node is active; inside an awake batch c waits for the batch end.
    // overridden is what c's class overrides of the per-frame hooks; one that frameHooks() leaves
    // out is never called, so that is an error line.
    void Attached(Node* node, Component* c, FrameHook overridden);
    // c's node entered the active hierarchy: Awake on first activation, then OnEnable if enabled.
    void NodeActivated(Component* c);
    // c's node left the active hierarchy: its routines stop and OnDisable runs if it was live.
    void NodeDeactivated(Component* c);
    // c's own enabled flag changed: OnEnable or OnDisable when that changes whether it is live.
    void EnabledChanged(Component* c);

    // Awake batching: while open, added components wait and wake together when the outermost ends.
    void BeginAwakeBatch() { ++_batchDepth; }
    void EndAwakeBatch();

    // Destruction: queued objects are torn down by RunDestroys at the end of the frame.
    void QueueDestroy(Object* o);
    void RunDestroys();
    // Tears a node's subtree down at once: OnDisable for every live component, then OnDestroy for
    // every awake one, then deletion.
    void DestroyNow(Node* node);

    // Frame steps, in the engine's frame order. Components made live meanwhile wait a frame.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Removes the holes left by components that stopped being live.
    void Compact();

    // Application notifications to every live component, in activation order.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

private:
    enum { FIXED_LIST, UPDATE_LIST, LATE_LIST, LIST_COUNT };

    // The activation test: whether c should be live now.
    static bool CanGoLive(const Component* c);
    // The transitions.
    void Wake(Component* c);
    void GoLive(Component* c);
    void GoDark(Component* c);
    void DestroyNow(Component* c);
    void DisableSubtree(Node* node);
    void DestroySubtree(Node* node);

    template <int List>
    void RunList();
    template <class F>
    void ForEachLive(F&& f);

    std::vector<Component*> _live;  // live components in activation order; null slots are compacted
    std::vector<Component*> _lists[LIST_COUNT];  // live declarers of FixedUpdate, Update, LateUpdate
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _batched;
    std::vector<Ref<Object>> _destroyQueue;
    int _batchDepth = 0;
    bool _holes = false;
};

}  // namespace engine
