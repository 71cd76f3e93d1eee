#pragma once
#include "game/rewards/BoosterHelp.h"

namespace game {

// The one-time hint pointing at the auto-merge button ("UI/AutoMergeHelp", no backdrop).
class AutoMergeHelp : public BoosterHelpOf<AutoMergeHelp> {
public:
    static constexpr const char* RESOURCE = "UI/AutoMergeHelp";
    static constexpr const char* NAME = "AutoMergeHelp";

protected:
    void OnTarget() override;
};

}  // namespace game
