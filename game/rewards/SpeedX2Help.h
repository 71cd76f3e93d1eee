#pragma once
#include "game/rewards/BoosterHelp.h"

namespace game {

// The one-time hint pointing at the speed x2 button ("UI/SpeedX2Help", no backdrop).
class SpeedX2Help : public BoosterHelpOf<SpeedX2Help> {
public:
    static constexpr const char* RESOURCE = "UI/SpeedX2Help";
    static constexpr const char* NAME = "SpeedX2Help";

protected:
    void OnTarget() override;
};

}  // namespace game
