#pragma once
#include <memory>

#include "game/rewards/BoosterHelp.h"

namespace game {

// The one-time hint pointing at the auto-merge button ("UI/AutoMergeHelp", no backdrop).
class AutoMergeHelp : public BoosterHelp {
public:
    static constexpr const char* RESOURCE = "UI/AutoMergeHelp";
    // True while the hint is open.
    static inline bool IsShow = false;

    // Opens the hint over the hangar.
    static void Show();
    // Closes the hint if it is open.
    static void Close();
    // Back to a fresh process.
    static void ResetStatics();

protected:
    bool& ShownFlag() override { return IsShow; }
    void OnTarget() override;
    void Dismiss() override { Close(); }

private:
    static inline std::weak_ptr<framework::UIGroup> _group;
};

}  // namespace game
