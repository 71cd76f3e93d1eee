#pragma once
#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/Vector2.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Rect.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace framework {

// Keeps the playing area of a UI root between a tallest and a widest shape. On a screen taller
// than Tall the area keeps the Tall shape and top and bottom bars fill the rest; on one wider than
// Wide, side bars do. The optional SafeArea panel (a child of GameArea) is fitted into the
// platform's safe area and always offers at least the design resolution in its own units, shrunk
// uniformly. Fits every frame until the first fit succeeds, then again when the screen's pixel
// size changes. Ins is the last one created, cleared when that one is destroyed.
class ScreenFit : public engine::Singleton<ScreenFit> {
public:
    engine::Ref<engine::Canvas> Canvas;
    // Tallest and widest allowed shapes, width x height.
    engine::Vector2 Tall{1125.0f, 2436.0f};
    engine::Vector2 Wide{3.0f, 4.0f};
    // Keeps the safe area's bottom inset (false lets the safe panel reach the bottom edge).
    bool BottomMargin = true;
    engine::Ref<engine::RectTransform> GameArea;
    engine::Ref<engine::RectTransform> SafeArea;
    engine::Ref<engine::RectTransform> LeftEdge;
    engine::Ref<engine::RectTransform> RightEdge;
    engine::Ref<engine::RectTransform> TopEdge;
    engine::Ref<engine::RectTransform> BottomEdge;
    // Screen size in pixels at the last fit.
    engine::Vector2 lastSize{0.0f, 0.0f};
    // The first fit has been done.
    bool fited = false;

    void DeclareFields(engine::FieldBinder& b);

    // Height / width of the two limits.
    float TallRate() const { return Tall.y / Tall.x; }
    float WideRate() const { return Wide.y / Wide.x; }
    // False while a reference is missing, the limits are the wrong way round (logged) or the safe
    // area has no real width.
    bool Check() const;
    // Fits the playing area, the edge bars and the safe panel to the current screen; does nothing
    // when the screen's pixel size equals lastSize.
    void Resize();
    // The platform's safe area in canvas units about the screen centre (scale: canvas units per
    // pixel), cut to gameRect; the empty rectangle at the origin when they do not overlap.
    engine::Rect GetSafeAreaRect(float scale, const engine::Rect& gameRect) const;
    // The screen size in pixels.
    static engine::Vector2 GetMainGameViewSize();
    // How many fits have run (panels that follow the playing area compare it).
    int fitCount() const { return _fitCount; }

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector2 OwnRectSize() const;
    engine::Vector2 _lastRect{-1.0f, -1.0f};
    bool _refitPending = false;
    int _fitCount = 0;
};

}  // namespace framework
