#pragma once
#include "engine/core/Component.h"
#include "engine/template/FieldBinder.h"

namespace framework {

// A panel that covers the playing area of ScreenFit::Ins. Each side reaches the edge of the
// playing area when its ExtendTo flag is set, else stops at the safe panel's edge (when there is a
// safe panel). Follows every fit and every change of its own rectangle.
class FullScreen : public engine::Component {
public:
    bool ExtendToTop = true;
    bool ExtendToBottom = true;
    bool ExtendToLeft = true;
    bool ExtendToRight = true;
    // With all four sides stopping at the safe panel: take the safe panel's own size and scale as
    // well, so content laid out like the safe panel's lands exactly on it (the panel shrinks
    // uniformly on inset screens).
    bool ScaleWithSafeArea = false;

    void DeclareFields(engine::FieldBinder& b);
    // Places the panel now; nothing without a ScreenFit or a parent.
    void Fit();

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::LateUpdate; }
    void OnEnable() override;
    void LateUpdate() override;

private:
    int _seenFit = -1;
    const void* _seenFitter = nullptr;
    engine::Vector2 _appliedSize{-1.0f, -1.0f};
};

}  // namespace framework
