#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/time/Routine.h"
#include "engine/time/Timer.h"

namespace engine {
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

// The auto-merge booster on the hangar screen (on its button): while it runs, every pair of equal
// planes is merged once a second, and the button counts down. The end time is stored under
// "AutoMergeTime" in the AES store, so a restart before the end resumes the seconds left (at most
// AutoMergeTime: a stored end further ahead means the clock went back). A grant while one runs is
// ignored.
class AutoMerge : public engine::Singleton<AutoMerge> {
public:
    // Seconds granted by the dialog and by the lucky spin.
    static constexpr int32_t AutoMergeTime = 180;
    static constexpr const char* KEY = "AutoMergeTime";

    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Node> text;

    // Starts an auto merge of `seconds`: stores its end, merges at once and then every second,
    // and stops after that many real seconds. Nothing while one runs or for seconds <= 0.
    void AddMergeTime(int64_t seconds);
    // True while running.
    bool IsRunning() const { return _isAutoMerge; }
    // Seconds left while running, else 0 (never negative).
    int64_t SurplusTime() const;
    // End time (Unix seconds) of the current or last auto merge.
    int64_t EndTime() const { return _autoMergeTime; }
    // The button: closes the hint; nothing during a tutorial step; while running the toast
    // "AutoOpen"; otherwise opens the dialog.
    void OpenBuyDialog();
    // Shows the time left or the plain label, and counts down once a second while running.
    void Check();
    // Ends the running auto merge (the stop timer's work).
    void StopAutoMerge();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine MergeLoop();
    engine::Routine Countdown();
    void ShowLeft(int64_t left);
    int64_t _autoMergeTime = 0;
    bool _isAutoMerge = false;
    engine::RoutineHandle _mergeLoop;
    engine::RoutineHandle _countdown;
    engine::TimerHandle _stopTimer;
};

}  // namespace game
