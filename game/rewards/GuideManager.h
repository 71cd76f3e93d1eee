#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vector3.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "game/hangar/HangarSeams.h"

namespace engine {
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

class Plane;

// The first-run tutorial of the hangar: buy two planes, merge them, send one to the runway, call it
// back. One hint is shown at a time for the first step whose stored flag is not set; the hangar
// hides it when the player acts and asks for a re-evaluation (UpdateAfter). Single instance on the
// hangar screen; its node stays active (the re-evaluation routines run on it).
class GuideManager : public engine::Singleton<GuideManager> {
public:
    // Loop of the sliding fingers: the move, then the pause before it starts again.
    static constexpr float SLIDE_TIME = 0.8f;
    static constexpr float SLIDE_PAUSE = 0.1f;
    // Wait between checks while a dialog covers the hangar.
    static constexpr float DIALOG_RECHECK = 0.5f;

    engine::Ref<engine::Node> buyGuide;
    engine::Ref<engine::Node> mergeGuide;
    engine::Ref<engine::Node> returnGuide;
    engine::Ref<engine::Node> finger;
    engine::Ref<engine::Node> startGuide;
    // The step's sentence ("BuyGuide_Tip" ...), shown with its hint.
    engine::Ref<engine::Node> tip;
    engine::Ref<engine::Text> tipText;

    // The step shown: 0 none, 1 buy, 2 merge, 3 send to runway, 4 bring back.
    int ShowGuide = 0;

    // Requests a re-evaluation after `time` seconds; of overlapping requests only the last runs.
    void UpdateAfter(float time);
    // Hides every hint and sets ShowGuide to 0.
    void HideGuides();
    // Picks the step from the stored flags and shows its hint (the re-evaluation's last stage).
    void Evaluate();

    // Where the shown step's hint points, as hangar places (-1 when the end is not a place):
    // step 2 from the plane to drag to the plane to drop on, step 3 from the plane to the runway,
    // step 4 the flying plane.
    int HintFromPlace() const { return _fromPlace; }
    int HintToPlace() const { return _toPlace; }

    // The hangar's tutorial seam served by the screen's GuideManager (steps) and HomeController (hint
    // fingers); with neither, no step is shown and nothing happens.
    static std::unique_ptr<HangarGuide> MakeSeam();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    // Deactivation stops the routines: the pending count goes with them, and coming back during
    // the tutorial asks again.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine UpdateRoutine(float time);
    // A UI point (local position under the guide's canvas) over a world position.
    engine::Vector3 UiPoint(const engine::Node* uiNode, engine::Vector3 world) const;
    // Loops `node` from one world point to another for ever (SLIDE_TIME, then SLIDE_PAUSE).
    void Slide(engine::Node* node, engine::Vector3 fromWorld, engine::Vector3 toWorld);
    // A scale pulse on node for ever.
    void Pulse(engine::Node* node);
    void StopAnimations();
    void ShowTip(const char* key);
    void ShowBuy();
    void ShowMerge();
    void ShowStart();
    void ShowReturn();

    int _updateNum = 0;
    bool _wasEnabled = false;
    int _fromPlace = -1;
    int _toPlace = -1;
    engine::Tween _sequence;
    engine::Tween _pulse;
};

}  // namespace game
