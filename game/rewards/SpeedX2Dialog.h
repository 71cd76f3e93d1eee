#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Image;
class Node;
class Text;
}  // namespace engine

namespace framework {
class UIGroup;
}

namespace game {

// The speed x2 dialog: the first boost free, then one per rewarded video, each adding BuyTime
// seconds after the time still left; a timer and gauge show the time left.
class SpeedX2Dialog : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/SpeedX2Dialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr int32_t BuyTime = 150;
    // The gauge is full from this many seconds up, and this wide then.
    static constexpr float FULL_SECONDS = 1200.0f;
    static constexpr float PROGRESS_WIDTH = 890.0f;
    static constexpr float PROGRESS_HEIGHT = 40.0f;

    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Button> freeBtn;
    engine::Ref<engine::Node> clickHelp;
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Node> pointer;
    engine::Ref<engine::Button> closeBtn;

    // The open dialog, or null.
    static inline SpeedX2Dialog* Ins = nullptr;

    // Opens the dialog over the hangar (backdrop, then the dialog); nothing while it is open.
    static void Show();
    // Offers the free boost on the first opening, the video afterwards.
    void OnUIShow(const framework::UIArgs& args) override;
    // The free boost, then its analytics event.
    void FreeClick();
    // A rewarded video that pays the boost; its analytics event goes at once.
    void AdClick();
    // Adds BuyTime after the time left; closes the dialog (with the banner) when no boost ran
    // before or this was the free boost.
    void Complete(bool free);
    // Extends the boost by BuyTime after the time left; returns the whole seconds that were left.
    static int64_t Grant();
    // Timer text, gauge width and needle angle for `time` seconds left (needle over 1 s when slow).
    void UpdateTime(int64_t time, bool slow);
    // This opening offers the free boost.
    bool isFirst() const { return _isFirst; }

    void DeclareFields(engine::FieldBinder& b);
    // Back to a fresh process.
    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Countdown();
    void RestartCountdown();
    engine::Routine ShowClickHelp();
    void Close();
    bool _isFirst = false;
    engine::Tween _pointerRotation;
    engine::RoutineHandle _countdown;
    static inline std::weak_ptr<framework::UIGroup> _group;
};

}  // namespace game
