#include "shooter/Bullets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/time/Time.h"
#include "shooter/Enemy.h"
#include "shooter/EnemySpawn.h"
#include "shooter/PluginExtension.h"

namespace shooter {

namespace {
constexpr float LIFE_SECONDS = 2.0f;
constexpr float STEP_SECONDS = 0.02f;
constexpr float TRACE_SPEED = 15.0f;
}  // namespace

void BaseBullet::DeclareFields(engine::FieldBinder& b) {
    b.Value("Power", Power);
}

Enemy* BaseBullet::EnemyOf(engine::Collider2D* other) {
    if (!other) return nullptr;
    for (engine::Node* n = other->node(); n; n = n->parent())
        if (n->CompareTag("Enemy")) return n->GetComponent<Enemy>();
    return nullptr;
}

void Bullet::Awake() {
    _life = engine::Timer::Schedule(this, LIFE_SECONDS, [this] { DestroySelf(); });
}

void Bullet::DestroySelf() {
    StopAllRoutines();
    _life.Stop();
    engine::Destroy(node());
}

void Bullet::MoveBullet(float targetPosX) {
    StartRoutine(BulletMove(targetPosX));
}

engine::Routine Bullet::BulletMove(float targetPosX) {
    for (;;) {
        co_await engine::WaitForSeconds(STEP_SECONDS);
        engine::Vector3 p = node()->localPosition();
        if (std::fabs(p.x - targetPosX) <= 0.01f) co_return;
        node()->SetLocalPosition({engine::Mathf::Lerp(p.x, targetPosX, 0.1f), p.y, 0.01f});
    }
}

void Bullet::OnTriggerEnter2D(engine::Collider2D* other) {
    // One hit per bullet, even when two enemies are touched in the same physics step.
    if (_spent) return;
    Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    _spent = true;
    enemy->Hit(*this);
    DestroySelf();
}

void TraceBullet::Awake() {
    _life = engine::Timer::Schedule(this, LIFE_SECONDS, [this] { DestroySelf(); });
}

void TraceBullet::Start() {
    StartTracePlane();
}

void TraceBullet::DestroySelf() {
    StopAllRoutines();
    _life.Stop();
    engine::Destroy(node());
}

void TraceBullet::StartTracePlane() {
    StartRoutine(TracePlane());
}

engine::Routine TraceBullet::TracePlane() {
    for (;;) {
        if (Enemy* target = _target.Get(); target && !target->IsDestroying()) {
            engine::Vector3 here = node()->position();
            engine::Vector3 to = target->node()->position();
            engine::Vector3 d = to - here;
            d.z = 0.0f;
            float dist = d.Magnitude();
            float step = TRACE_SPEED * engine::Time::deltaTime();
            node()->SetPosition(dist <= step || dist <= 0.0f ? engine::Vector3{to.x, to.y, here.z}
                                                             : here + d * (step / dist));
            PluginExtension::LookAt2D(*node(), *target->node(), 0.0f);
        } else {
            _target = EnemySpawn::Ins ? EnemySpawn::Ins->GetRandomEnemy() : nullptr;
        }
        co_await engine::WaitForSeconds(STEP_SECONDS);
    }
}

void TraceBullet::OnTriggerEnter2D(engine::Collider2D* other) {
    if (_spent) return;
    Enemy* enemy = EnemyOf(other);
    if (!enemy) return;
    _spent = true;
    enemy->Hit(*this);
    DestroySelf();
}

void Laser::DeclareFields(engine::FieldBinder& b) {
    BaseBullet::DeclareFields(b);
    b.Value("damageRate", damageRate);
}

void Laser::OnTriggerEnter2D(engine::Collider2D* other) {
    if (Enemy* enemy = EnemyOf(other)) {
        if (std::find(attackEnemys.begin(), attackEnemys.end(), enemy) == attackEnemys.end()) {
            attackEnemys.emplace_back(enemy);
            engine::Log::Info(enemy->node()->name() + "Enter");
        }
    }
    needAttack = !attackEnemys.empty();
}

void Laser::OnTriggerExit2D(engine::Collider2D* other) {
    if (Enemy* enemy = EnemyOf(other)) {
        auto it = std::find(attackEnemys.begin(), attackEnemys.end(), enemy);
        if (it != attackEnemys.end()) {
            attackEnemys.erase(it);
            engine::Log::Info(enemy->node()->name() + "Exit");
        }
    }
    needAttack = !attackEnemys.empty();
}

void Laser::OnDisable() {
    // A dark beam touches nothing: its contacts end with exits; entries gone without one go too.
    std::erase_if(attackEnemys, [](const engine::Ref<Enemy>& e) { return !e; });
    needAttack = !attackEnemys.empty();
}

void Laser::Update() {
    // Enemies deleted while inside leave no exit; they leave the list here.
    std::erase_if(attackEnemys, [](const engine::Ref<Enemy>& e) { return !e; });
    needAttack = !attackEnemys.empty();
    if (!needAttack) {
        timer = 0.0f;
        return;
    }
    timer += engine::Time::deltaTime();
    if (timer >= damageRate) {
        auto targets = attackEnemys;
        for (auto& e : targets)
            if (Enemy* enemy = e.Get(); enemy && !enemy->IsDestroying()) enemy->Hit(*this);
        timer = 0.0f;
    }
}

}  // namespace shooter
