#include "framework/widgets/UITweener.h"

#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace framework {

void UITweener::DeclareFields(engine::FieldBinder& b) {
    b.Value("duration", duration);
    b.Value("delay", delay);
    b.Value("ignoreTimeScale", ignoreTimeScale);
    b.Value("playOnStart", playOnStart);
}

void UITweener::ResetToBeginning() {
    _factor = 0.0f;
    _waited = 0.0f;
    Sample(0.0f);
}

void UITweener::PlayForward() {
    _playing = true;
    if (_factor >= 1.0f) _factor = 0.0f;
}

void UITweener::Start() {
    if (playOnStart) {
        ResetToBeginning();
        PlayForward();
    }
}

void UITweener::Update() {
    if (!_playing) return;
    float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (_waited < delay) {
        _waited += dt;
        if (_waited < delay) return;
        dt = _waited - delay;
    }
    _factor = duration > 0.0f ? engine::Mathf::Clamp01(_factor + dt / duration) : 1.0f;
    Sample(_factor);
    if (_factor >= 1.0f) _playing = false;
}

void TweenScale::DeclareFields(engine::FieldBinder& b) {
    UITweener::DeclareFields(b);
    b.Value("from", from);
    b.Value("to", to);
}

void TweenScale::Sample(float t) {
    node()->SetLocalScale(engine::Vector3::Lerp(from, to, t));
}

void TweenAlpha::DeclareFields(engine::FieldBinder& b) {
    UITweener::DeclareFields(b);
    b.Value("from", from);
    b.Value("to", to);
}

void TweenAlpha::Sample(float t) {
    float a = engine::Mathf::LerpUnclamped(from, to, t);
    if (auto* g = GetComponent<engine::CanvasGroup>()) {
        g->alpha = a;
    } else if (auto* gr = GetComponent<engine::Graphic>()) {
        engine::Color c = gr->color;
        c.a = a;
        gr->color = c;
    }
}

}  // namespace framework
