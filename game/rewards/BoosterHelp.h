#pragma once
#include <memory>

#include "engine/core/Object.h"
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

// Shared body of the one-time booster hints: an overlay without backdrop whose finger pulses
// (scale 0.8 over 0.2 s and back, for ever) while it is open; a tap on its target closes it and
// runs the booster's button; a tap anywhere else (the hint blocks the hangar while open) only
// closes it.
class BoosterHelp : public framework::UIBehaviour {
public:
    engine::Ref<engine::Node> finger;
    engine::Ref<engine::Button> target;
    engine::Ref<engine::Button> block;

    void DeclareFields(engine::FieldBinder& b);
    void OnUIShow(const framework::UIArgs& args) override;
    void OnUIClose() override;

protected:
    void Awake() override;
    void OnDestroy() override;
    // The open flag of the concrete hint.
    virtual bool& ShownFlag() = 0;
    // What a tap on the target does after the hint closed.
    virtual void OnTarget() = 0;
    // Closes the concrete hint.
    virtual void Dismiss() = 0;

    // Opens the template as an overlay and remembers its group in slot.
    static void Open(const char* who, const char* resource, std::weak_ptr<framework::UIGroup>& slot);
    static bool IsOpen(const std::weak_ptr<framework::UIGroup>& slot);
    static void CloseGroup(std::weak_ptr<framework::UIGroup>& slot);
};

// One hint: its open flag and overlay group, one per hint type. Self names its template
// (RESOURCE), its name on the dialog stack (NAME) and what a tap on the target does (OnTarget).
template <typename Self>
class BoosterHelpOf : public BoosterHelp {
public:
    // True while the hint is open.
    static inline bool IsShow = false;

    // Opens the hint over the hangar (once).
    static void Show() {
        if (IsShow && IsOpen(_group)) return;
        Open(Self::NAME, Self::RESOURCE, _group);
    }
    // Closes the hint if it is open.
    static void Close() {
        CloseGroup(_group);
        IsShow = false;
    }
    // Back to a fresh process.
    static void ResetStatics() {
        IsShow = false;
        _group.reset();
    }

protected:
    bool& ShownFlag() override { return IsShow; }
    void Dismiss() override { Close(); }

private:
    static inline std::weak_ptr<framework::UIGroup> _group;
};

}  // namespace game
