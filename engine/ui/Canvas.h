#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// How a root canvas maps its design resolution onto the screen.
enum class CanvasScaleMode {
    ConstantPixelSize,   // one canvas unit is one screen pixel times scaleFactor
    MatchWidthOrHeight,  // log-space blend of the width and height ratios by matchWidthOrHeight
    Expand,              // the smaller ratio: the whole design resolution stays visible
    Shrink,              // the larger ratio: the design resolution covers the screen
};

// The root of a UI tree. A root canvas (no Canvas above it) fills the screen: its rectangle is the
// screen size in canvas units, centred on the screen, y up. A canvas under another canvas only
// groups. Children draw in tree order; root canvases draw by sortingOrder, then tree order.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    // 0 matches the width, 1 the height (MatchWidthOrHeight only).
    float matchWidthOrHeight = 0.0f;
    // Extra factor for ConstantPixelSize.
    float scaleFactor = 1.0f;
    int sortingOrder = 0;

    // True when no Canvas sits above this node.
    bool isRootCanvas() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The root canvas rectangle's size in canvas units for the current screen.
    Vector2 CanvasSize() const;
    // Screen pixels (origin top-left, y down) to canvas space (origin centre, y up), and back.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    // Sizes the root rectangle to the screen, runs content fitters and layout groups and syncs
    // every rectangle's position, top-down. Drawing and pointer routing call it first.
    void UpdateLayout();

    // Every enabled root canvas, in draw order: ascending sortingOrder, then tree order.
    static std::vector<Canvas*> RootCanvases();
    // Lays out every enabled root canvas (what a frame does before drawing and hit testing).
    static void UpdateAllLayouts();

    // The screen size in pixels that root canvases fill: the size set here, else the engine's
    // screenWidth x screenHeight, else 1080x1920. Kept per engine (EngineServices).
    static void SetScreenSize(Vector2 pixels);
    static Vector2 ScreenSize();
    // The part of the screen clear of notches and rounded corners, in pixels with the origin at the
    // bottom left: the rectangle set here, else the whole screen. Kept per engine like the size.
    static void SetSafeArea(const Rect& pixels);
    static Rect SafeArea();
    // Forgets a size and safe area set here (the registry of enabled canvases is kept: it mirrors live
    // objects).
    static void Reset();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
