#include "framework/ui/BackKey.h"

#include "engine/Engine.h"
#include "engine/ProcessState.h"

namespace framework {

namespace {
int g_frame = -1;  // the frame in which the press is seen
}  // namespace

void BackKey::Press() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // Between frames and during a frame alike, the next frame to begin sees it.
    g_frame = e->clock().frameCount() + 1;
}

bool BackKey::WasPressed() {
    engine::Engine* e = engine::Engine::Current();
    return e && e->clock().frameCount() == g_frame;
}

void BackKey::Reset() {
    g_frame = -1;
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::BackKey", &BackKey::Reset);
}

}  // namespace framework
