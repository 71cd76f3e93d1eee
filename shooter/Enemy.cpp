#include "shooter/Enemy.h"

#include <any>
#include <cmath>

#include "client/EventManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/time/Time.h"
#include "engine/ui/SpriteRenderer.h"
#include "shooter/Bullets.h"
#include "shooter/Mods.h"

namespace shooter {

void HpBar::Awake() {
    _fullScale = node()->localScale().x;
}

void HpBar::SetFill(float fill) {
    _fill = fill;
    engine::Vector3 s = node()->localScale();
    node()->SetLocalScale(engine::Vector3{_fullScale * engine::Mathf::Clamp01(fill), s.y, s.z});
}

void Enemy::DeclareFields(engine::FieldBinder& b) {
    b.Value("Speed", Speed);
    if (b.Has("explosionPrefab")) b.Asset("explosionPrefab", explosionPrefab);
    b.Bind("hpSlider", hpSlider);
    b.Bind("plane", plane);
}

void Enemy::Awake() {
    if (!plane) plane = GetComponentInChildren<engine::SpriteRenderer>();
}

void Enemy::Init(const EnemyData& data) {
    Life = curLife = data.Life;
    Score = data.Score;
    moveDir = {engine::Random::Range(-0.2f, 0.2f), 1.0f, 0.0f};
}

void Enemy::Update() {
    engine::Vector3 d = moveDir * (float(Speed) * engine::Time::deltaTime());
    float r = node()->rotation() * engine::Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    node()->SetPosition(node()->position() + engine::Vector3{c * d.x - s * d.y, s * d.x + c * d.y, 0.0f});
}

void Enemy::Hit(const BaseBullet& bullet) {
    // Already dying this frame: the kill has been counted.
    if (IsDestroying() || node()->IsDestroying()) return;
    curLife -= bullet.Power;
    if (curLife <= 0.0f) {
        engine::Destroy(node());
        if (explosionPrefab) {
            engine::Node* boom = engine::Instantiate(explosionPrefab);
            if (boom) {
                engine::Vector3 p = node()->position();
                boom->SetPosition(p);
                boom->SetRotation(0.0f);
            }
        }
    }
    if (hpSlider) hpSlider->SetFill(Life > 0.0f ? curLife / Life : 0.0f);
    tw.Kill(false);
    if (engine::SpriteRenderer* picture = plane.Get()) {
        engine::Ref<engine::SpriteRenderer> keep(picture);
        tw = engine::Tween::Color(picture, engine::Color{1, 0, 0, 1}, 0.05f).OnComplete([keep] {
            if (engine::SpriteRenderer* p = keep.Get()) p->color = engine::Color::white();
        });
    }
}

void Enemy::OnCollisionEnter2D(engine::Collider2D* other) {
    if (other && other->node()->CompareTag("EnemyWall")) engine::Destroy(node());
}

void Enemy::OnDestroy() {
    if (auto* box = GetComponent<engine::Collider2D>()) box->SetEnabled(false);
    if (curLife <= 0.0f && GameManager::Ins) GameManager::Ins->AddScore(Score);
    // The spawner's list lets go of it, so a long fight keeps the list at the enemies alive.
    client::EventManager::EnemyDestroyed().Trigger({std::any(this)});
}

}  // namespace shooter
