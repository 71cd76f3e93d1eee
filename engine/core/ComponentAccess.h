/*
 * Lets engine systems call the protected hooks of Component, which declares this struct a friend.
 * The hook functions forward through virtual calls and do not test whether the component is
 * enabled or its node active, so that decision rests with the caller.
 */
#pragma once
#include "engine/core/Component.h"

namespace engine {

// Engine-internal: lets engine systems (physics, input, routines) deliver a component's protected hooks.
struct ComponentAccess {
    static void PointerDown(Component* c, const PointerEvent& e) { c->OnPointerDown(e); }
    static void PointerDrag(Component* c, const PointerEvent& e) { c->OnPointerDrag(e); }
    static void PointerUp(Component* c, const PointerEvent& e) { c->OnPointerUp(e); }
    static void TriggerEnter(Component* c, Collider2D* other) { c->OnTriggerEnter2D(other); }
    static void TriggerExit(Component* c, Collider2D* other) { c->OnTriggerExit2D(other); }
    static void CollisionEnter(Component* c, Collider2D* other) { c->OnCollisionEnter2D(other); }
    static void CollisionStay(Component* c, Collider2D* other) { c->OnCollisionStay2D(other); }
    static void CollisionExit(Component* c, Collider2D* other) { c->OnCollisionExit2D(other); }
    // Returned by reference so the caller can change it; Component::StopAllRoutines does nothing
    // while it is zero.
    static int& RoutineCount(Component* c) { return c->_routines; }
};

}  // namespace engine
