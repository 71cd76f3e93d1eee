#pragma once

namespace game {

// Registers every hangar behaviour by type name so the hangar templates can name them, and the
// framework's widgets they carry. Safe to call more than once.
void RegisterHangarBehaviours();

}  // namespace game
