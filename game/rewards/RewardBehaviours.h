#pragma once

namespace game {

// Registers the boosters' and rewards' behaviours with the template builder.
void RegisterRewardBehaviours();
// Puts the boosters' and rewards' process-wide flags back to their start values.
void ResetRewardStatics();

}  // namespace game
