#pragma once

namespace game {

// Registers the tutorial's and the small dialogs' behaviours by type name. Safe to call more than once.
void RegisterTutorialBehaviours();

}  // namespace game
