#pragma once
#include "engine/core/Vector3.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"
#include "engine/tween/Tween.h"
#include "shooter/ShooterData.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace shooter {

class BaseBullet;

// A world health bar: its node's x scale shows fillAmount (0..1) of the scale it started with; the
// bar's picture has its pivot at its left end.
class HpBar : public engine::Component {
public:
    float fillAmount() const { return _fill; }
    void SetFill(float fill);

protected:
    void Awake() override;

private:
    float _fill = 1.0f;
    float _fullScale = 1.0f;
};

// An enemy: comes down the screen (it is created turned 180 degrees and moves along its own up
// axis), drifting sideways; bullets take life off it, flashing it red; at no life left it dies,
// leaving an explosion and adding its score once. A wall ("EnemyWall") removes it without score.
class Enemy : public engine::Component {
public:
    float Life = 0.0f;
    int Score = 0;
    int Speed = 5;
    engine::TemplatePtr explosionPrefab;
    engine::Ref<HpBar> hpSlider;
    engine::Vector3 moveDir;
    float curLife = 0.0f;
    engine::Ref<engine::SpriteRenderer> plane;
    engine::Tween tw;

    void DeclareFields(engine::FieldBinder& b);
    // Takes life, score and a random sideways drift in [-0.2, 0.2] from the row.
    void Init(const EnemyData& data);
    // One hit of the bullet's power.
    void Hit(const BaseBullet& bullet);

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(engine::Collider2D* other) override;
    void OnDestroy() override;
};

}  // namespace shooter
