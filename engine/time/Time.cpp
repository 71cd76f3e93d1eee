/*
 * Picks the current engine's clock, or a shared idle one.
 */
#include "engine/time/Time.h"

#include "engine/Engine.h"

namespace engine {

Clock& Time::clock() {
    if (Engine* e = Engine::Current()) return e->clock();
    static Clock idle;
    return idle;
}

}  // namespace engine
