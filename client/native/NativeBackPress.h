#pragma once
#include "engine/core/Component.h"

namespace client {

// Quits through the host when the back key has just been released, on Android builds only.
class NativeBackPress : public engine::Component {
public:
    // The platform reports a release of the back key (Escape / Android back); only the next
    // frame's Update acts on it.
    static void BackKeyReleased();
    // Whether this build runs on Android (default false: the desktop has no back button).
    static void SetRunsOnAndroid(bool android);
    static bool RunsOnAndroid();
    // No pending release, not Android.
    static void Reset();

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;
};

}  // namespace client
