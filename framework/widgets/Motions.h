#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/template/FieldBinder.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace framework {

// Wanders around where it started: straight legs at Speed from wherever it is to a random point
// on the circle of Radius around its start; a leg ends within offset of its destination.
class UIRandomMove : public engine::Component {
public:
    float Radius = 10.0f;
    float offset = 0.1f;
    float Speed = 1.0f;
    engine::Vector3 originPos;
    engine::Vector3 startPos;
    engine::Vector3 destination;
    float distance = 0.0f;
    float Timer = 0.0f;

    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Start() override;
    void Update() override;
};

// Endless scroll: every frame its world position is the start position moved down by the game
// time since start times speed, wrapped into [0, tileSizeZ).
class BGMoveMent : public engine::Component {
public:
    float speed = 3.0f;
    float tileSizeZ = 10.2f;

    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Start() override;
    void Update() override;

private:
    engine::Vector3 _startPos;
};

// Spins by eulerAngle degrees per second, in game time (timeScale) or real time.
class Rotate : public engine::Component {
public:
    engine::Vector3 eulerAngle;
    bool timeScale = true;

    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;
};

// Drifts by speed units per second of game time along its own axes.
class Move : public engine::Component {
public:
    engine::Vector3 speed{0.0f, 0.0f, 10.0f};

    void DeclareFields(engine::FieldBinder& b);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;
};

// Frame-by-frame animation of the sprite renderer (or UI image) on its node: duration seconds per
// frame; a loop waits ColdTime seconds between rounds showing its first frame; a single run stops
// on its last frame.
class SpriteFrameAnim : public engine::Component {
public:
    std::vector<engine::SpritePtr> sprite_frames;
    float duration = 0.1f;
    bool is_loop = false;
    bool play_onload = false;
    float played_time = 0.0f;
    bool is_playing = false;
    float ColdTime = 0.0f;
    float _coldTime = 0.0f;
    engine::SpriteRenderer* spriteRender = nullptr;

    void DeclareFields(engine::FieldBinder& b);
    // Start playing from the first frame, looping or once; nothing with fewer than two frames.
    void play_loop();
    void play_once();
    void stop_anim();
    // The frame shown last (-1 before the first).
    int shownFrame() const { return _shown; }

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Start() override;
    void Update() override;

private:
    void Play(bool loop);
    void ShowFrame(int index);
    engine::Image* _image = nullptr;
    int _shown = -1;
};

}  // namespace framework
