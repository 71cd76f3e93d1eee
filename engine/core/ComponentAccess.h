#pragma once
#include "engine/core/Component.h"

namespace engine {

// Engine-internal: the one door through which engine systems outside the lifecycle (physics, input,
// routines) reach a component: delivering its event hooks and counting the routines it owns.
struct ComponentAccess {
    static void PointerDown(Component* c, const PointerEvent& e) { c->OnPointerDown(e); }
    static void PointerDrag(Component* c, const PointerEvent& e) { c->OnPointerDrag(e); }
    static void PointerUp(Component* c, const PointerEvent& e) { c->OnPointerUp(e); }
    static void TriggerEnter(Component* c, Collider2D* other) { c->OnTriggerEnter2D(other); }
    static void TriggerExit(Component* c, Collider2D* other) { c->OnTriggerExit2D(other); }
    static void CollisionEnter(Component* c, Collider2D* other) { c->OnCollisionEnter2D(other); }
    static void CollisionStay(Component* c, Collider2D* other) { c->OnCollisionStay2D(other); }
    static void CollisionExit(Component* c, Collider2D* other) { c->OnCollisionExit2D(other); }
    // The routine scheduler reports each routine it starts for, and ends for, a component.
    static void RoutineAdded(Component* c) { ++c->_routines; }
    static void RoutineRemoved(Component* c) { --c->_routines; }
    static bool HasRoutines(const Component* c) { return c->_routines > 0; }
};

}  // namespace engine
