#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/time/Routine.h"
#include "engine/time/Timer.h"

namespace engine {
class Animator;
class FieldBinder;
class Node;
}  // namespace engine

namespace game {

// The hangar's free things: a gift box into the first free place every 10 s (after the tutorial,
// while not paused), and the flyer that crosses the screen at the "Flyer" configuration's
// intervals and opens FlyerDialog when tapped.
class GiftBoxController : public engine::Singleton<GiftBoxController> {
public:
    static constexpr float BOX_INTERVAL = 10.0f;
    static constexpr float DEFAULT_INTERVAL = 180.0f;
    static constexpr float DEFAULT_WAIT_TIME = 60.0f;
    static constexpr int32_t DEFAULT_FIVE_EARN_P = 60;
    static constexpr const char* FLYER_STATE = "flyer";

    // While true no box is dropped (the shop, the senior box and the flyer dialogs set it).
    bool pause = false;
    engine::Ref<engine::Node> flyerObj;
    // Chance in percent that the flyer offers the five-fold rate instead of diamonds.
    int32_t FiveEarnP = DEFAULT_FIVE_EARN_P;

    // Reads "Flyer" of the client configuration: "Interval" and "WaitTime" (seconds, numbers
    // >= 0) and "FiveEarnP" (whole percent >= 0). A missing member keeps the current value; a
    // member that is negative or not a number takes the default, with one warning line per
    // reading. Without a "Flyer" member nothing changes; a "Flyer" that is not an object gives
    // the defaults and one warning.
    void ApplyConfig();
    void StartFlyer();
    void CloseFlyer();
    // Freezes the flyer where it is and cancels its hiding.
    void PauseFlyer();
    // The flyer's tap: freezes it and opens the flyer dialog.
    void ShowFlyerDialog();

    float flyerInterval() const { return _flyerInterval; }
    float flyerWaitTime() const { return _flyerWaitTime; }
    bool flyerVisible() const;
    // Game time of the next box attempt, and of the flyer's next appearance or hiding (-1: none
    // pending, the flyer is frozen).
    double nextBoxAt() const { return _nextBoxAt; }
    double nextFlyerAt() const;

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine BoxRoutine();
    void DropBox();

    float _flyerInterval = DEFAULT_INTERVAL;
    float _flyerWaitTime = DEFAULT_WAIT_TIME;
    engine::Ref<engine::Animator> _animator;
    engine::TimerHandle _hideTimer;
    engine::TimerHandle _showTimer;
    double _nextBoxAt = -1.0;
    double _hideAt = -1.0;
    double _showAt = -1.0;
    const void* _listenedConfig = nullptr;
    int _configListener = 0;
};

}  // namespace game
