#include "framework/widgets/Motions.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UIAssets.h"

namespace framework {

using engine::Vector3;

void UIRandomMove::DeclareFields(engine::FieldBinder& b) {
    b.Value("Radius", Radius);
    b.Value("offset", offset);
    b.Value("Speed", Speed);
}

void UIRandomMove::Start() {
    originPos = startPos = destination = node()->localPosition();
}

void UIRandomMove::Update() {
    Vector3 here = node()->localPosition();
    if (Vector3::Distance(here, destination) < offset) {
        startPos = here;
        float a = float(engine::Random::Range(0, 360)) * engine::Mathf::Deg2Rad;
        destination = originPos + Vector3{std::sin(a) * Radius, std::cos(a) * Radius, 0.0f};
        distance = Vector3::Distance(destination, startPos);
        Timer = 0.0f;
        return;
    }
    Timer += engine::Time::deltaTime();
    float legTime = Speed > 0.0f ? distance / Speed : 0.0f;
    float t = legTime > 0.0f ? engine::Mathf::Clamp01(Timer / legTime) : 1.0f;
    node()->SetLocalPosition(Vector3::Lerp(startPos, destination, t));
}

void BGMoveMent::DeclareFields(engine::FieldBinder& b) {
    b.Value("speed", speed);
    b.Value("tileSizeZ", tileSizeZ);
}

void BGMoveMent::Start() {
    _startPos = node()->position();
}

void BGMoveMent::Update() {
    float travelled = engine::Time::time() * speed;
    float wrapped = tileSizeZ > 0.0f ? travelled - std::floor(travelled / tileSizeZ) * tileSizeZ : 0.0f;
    node()->SetPosition(_startPos - Vector3{0.0f, wrapped, 0.0f});
}

void Rotate::DeclareFields(engine::FieldBinder& b) {
    b.Value("eulerAngle", eulerAngle);
    b.Value("timeScale", timeScale);
}

void Rotate::Update() {
    float dt = timeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    node()->SetLocalEulerAngles(node()->localEulerAngles() + eulerAngle * dt);
}

void Move::DeclareFields(engine::FieldBinder& b) {
    b.Value("speed", speed);
}

void Move::Update() {
    Vector3 d = speed * engine::Time::deltaTime();
    float r = node()->rotation() * engine::Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    node()->SetPosition(node()->position() + Vector3{c * d.x - s * d.y, s * d.x + c * d.y, d.z});
}

void SpriteFrameAnim::DeclareFields(engine::FieldBinder& b) {
    std::vector<std::string> paths;
    b.Value("sprite_frames", paths);
    if (!paths.empty()) {
        sprite_frames.clear();
        for (const auto& p : paths) sprite_frames.push_back(engine::UIAssets::LoadSprite(p));
    }
    b.Value("duration", duration);
    b.Value("is_loop", is_loop);
    b.Value("play_onload", play_onload);
    b.Value("ColdTime", ColdTime);
}

void SpriteFrameAnim::Start() {
    spriteRender = GetComponent<engine::SpriteRenderer>();
    if (!spriteRender) _image = GetComponent<engine::Image>();
    if (play_onload && sprite_frames.size() >= 2) Play(is_loop);
}

void SpriteFrameAnim::Play(bool loop) {
    if (sprite_frames.size() < 2) return;
    is_loop = loop;
    played_time = 0.0f;
    _coldTime = 0.0f;
    is_playing = true;
}

void SpriteFrameAnim::play_loop() {
    Play(true);
}
void SpriteFrameAnim::play_once() {
    Play(false);
}
void SpriteFrameAnim::stop_anim() {
    is_playing = false;
}

void SpriteFrameAnim::ShowFrame(int index) {
    _shown = index;
    const engine::SpritePtr& s = sprite_frames[size_t(index)];
    if (spriteRender)
        spriteRender->sprite = s;
    else if (_image)
        _image->sprite = s;
}

void SpriteFrameAnim::Update() {
    if (!is_playing || sprite_frames.empty()) return;
    float dt = engine::Time::deltaTime();
    if (_coldTime > 0.0f) {
        _coldTime -= dt;
        return;
    }
    played_time += dt;
    int n = int(sprite_frames.size());
    int index = duration > 0.0f ? int(played_time / duration) : n;
    if (is_loop) {
        while (index >= n) {
            played_time -= duration * float(n);
            _coldTime = ColdTime;
            index -= n;
        }
    } else if (index >= n) {
        is_playing = false;
        played_time = 0.0f;
        return;
    }
    ShowFrame(index);
}

}  // namespace framework
