#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/template/FieldBinder.h"

namespace framework {

// A UI tween component: plays its property from `from` to `to` over duration seconds after
// delay, once. ResetToBeginning puts the property back at its start; PlayForward plays from
// where it stands. Game time unless ignoreTimeScale.
class UITweener : public engine::Component {
public:
    float duration = 0.3f;
    float delay = 0.0f;
    bool ignoreTimeScale = false;
    // Plays when it first starts (off for tweens driven by a screen's show).
    bool playOnStart = false;

    void DeclareFields(engine::FieldBinder& b);
    void ResetToBeginning();
    void PlayForward();
    // Progress 0..1 of the current play.
    float factor() const { return _factor; }
    bool isPlaying() const { return _playing; }

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Start() override;
    void Update() override;
    // Applies the property at progress t in [0, 1].
    virtual void Sample(float t) = 0;

private:
    float _factor = 0.0f;
    float _waited = 0.0f;
    bool _playing = false;
};

// Scales its node from `from` to `to`.
class TweenScale : public UITweener {
public:
    engine::Vector3 from{0.0f, 0.0f, 1.0f};
    engine::Vector3 to{1.0f, 1.0f, 1.0f};
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Sample(float t) override;
};

// Fades its node's canvas group (else its graphic) from `from` to `to`.
class TweenAlpha : public UITweener {
public:
    float from = 0.0f;
    float to = 1.0f;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Sample(float t) override;
};

}  // namespace framework
