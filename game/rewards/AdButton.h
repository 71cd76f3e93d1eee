#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace engine {
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

// The shop's free-diamond button: one rewarded video (placement "ADPlace_2") every M20 seconds,
// paying rewardedVideoAmount diamonds. The time of the last completed watch is stored under
// WatchAdTime, so the cooldown survives restarts. The button's own click runs AdBtnClick.
class AdButton : public engine::Component {
public:
    static constexpr const char* WatchAdTime = "WatchAdTime";
    static constexpr const char* PLACEMENT = "ADPlace_2";
    static constexpr int64_t M20 = 1200;

    engine::Ref<engine::Node> free;
    engine::Ref<engine::Text> time;

    // now >= last watch + M20.
    bool CanWatchAd() const;
    // Last watch + M20 - now (negative once available).
    int64_t SurplusTime() const;
    // Nothing while cooling down; otherwise the video, paying VideoReward then AdFinish.
    void AdBtnClick();
    // The offer when available, else the "mm:ss" countdown refreshed every second.
    void SetFree(bool available);
    // The stored time of the last completed watch (0 = never).
    int64_t watchTime() const { return _watchTime; }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Countdown();
    void VideoReward();
    void AdFinish();
    int64_t _watchTime = 0;
    engine::RoutineHandle _countdown;
};

}  // namespace game
