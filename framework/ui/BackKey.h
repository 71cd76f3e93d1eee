#pragma once

namespace framework {

// The platform back key (Escape, or the phone's back button) as the game's components read it.
// The application reports each press from its event pump; components see it during the whole
// next frame of the live engine. Process-wide, main thread only.
class BackKey {
public:
    // Reports one press-and-release of the back key.
    static void Press();
    // True during the frame that follows a reported press (several presses before it count once).
    static bool WasPressed();
    // Forgets a reported press.
    static void Reset();
};

}  // namespace framework
