#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
}  // namespace engine

namespace framework {
class UIGroup;
}

namespace game {

// The auto-merge dialog: the first auto merge free, then one per rewarded video
// (AutoMerge::AutoMergeTime seconds each).
class AutoMergeDialog : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/AutoMergeDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";

    engine::Ref<engine::Button> freeBtn;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Node> clickHelp;
    engine::Ref<engine::Button> closeBtn;

    // The open dialog, or null.
    static inline AutoMergeDialog* Ins = nullptr;

    // Opens the dialog over the hangar; nothing while it is open.
    static void Show();
    // Offers the free use on the first opening (and uses up the offer), the video afterwards.
    void OnUIShow(const framework::UIArgs& args) override;
    // The free auto merge; then the speed x2 hint is offered and the event reported.
    void FirstFreeClick();
    // A rewarded video that pays an auto merge; its analytics event goes at once.
    void AdClick();
    // Grants AutoMergeTime seconds (ignored while one runs) and closes the dialog.
    void Complete();
    bool isFirst() const { return _isFirst; }

    void DeclareFields(engine::FieldBinder& b);
    // Back to a fresh process.
    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShowClickHelp();
    void Close();
    bool _isFirst = false;
    static inline std::weak_ptr<framework::UIGroup> _group;
};

}  // namespace game
