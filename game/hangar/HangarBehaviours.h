#pragma once

namespace game {

// Registers every hangar behaviour by type name so the hangar templates can name them. Safe to
// call more than once.
void RegisterHangarBehaviours();

// Points the hangar's empty call slots (sounds, music, the UI stack's dialog test, the toast, the
// new-plane dialog) at the framework's players and stack. Slots already filled are kept.
void InstallHangarServices();

}  // namespace game
