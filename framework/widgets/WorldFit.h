#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/template/FieldBinder.h"

namespace framework {

// Keeps a world laid out for a design frame on screen whatever the window's shape: on a screen
// taller than designSize the camera's orthographic size grows so the design width still fits, so
// one world unit stays as many canvas units as in the design (the UI canvas scales the same way).
class FitCamera : public engine::Component {
public:
    engine::Vector2 designSize{1080.0f, 1920.0f};

    void DeclareFields(engine::FieldBinder& b);
    // The orthographic size for a screen of the given pixel size, from the design's size.
    static float SizeFor(float designOrthographicSize, engine::Vector2 design, engine::Vector2 screen);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::LateUpdate; }
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
    float _designSize = 0.0f;
};

// Scales a world backdrop (a sprite renderer) so it covers the playing area of ScreenFit::Ins,
// never below its own scale; pixelsPerUnit canvas units make one world unit.
class CoverGameArea : public engine::Component {
public:
    float pixelsPerUnit = 100.0f;

    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::LateUpdate; }
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vector3 _baseScale;
    int _seenFit = -1;
    const void* _seenFitter = nullptr;
};

}  // namespace framework
