#include "shooter/EnemySpawn.h"

#include <algorithm>
#include <any>

#include "client/EventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/template/Template.h"
#include "shooter/Enemy.h"
#include "shooter/Mods.h"

namespace shooter {

void EnemySpawn::DeclareFields(engine::FieldBinder& b) {
    b.Value("RandomRange", RandomRange);
    b.Value("Interval", Interval);
    b.Value("Count", Count);
}

void EnemySpawn::Start() {
    StartRoutine(SpawnEnemy());
    client::EventManager::EnemyDestroyed().Register(
        client::EventListener(this, &EnemySpawn::RemoveEnemyFromDestory));
}

void EnemySpawn::OnDestroy() {
    client::EventManager::EnemyDestroyed().Remove(
        client::EventListener(this, &EnemySpawn::RemoveEnemyFromDestory));
}

const std::vector<EnemyData>& EnemySpawn::datas() const {
    static const std::vector<EnemyData> none;
    PlayClient* pc = PlayClient::Ins;
    return pc && pc->Enemy ? pc->Enemy->EnemyDatas : none;
}

Enemy* EnemySpawn::GetRandomEnemy() {
    if (allBoardEnemy.empty()) return nullptr;
    return allBoardEnemy[size_t(engine::Random::Range(0, int(allBoardEnemy.size())))].Get();
}

void EnemySpawn::RemoveEnemyFromDestory(client::ClientEvent&, const client::EventArgs& args) {
    if (args.empty()) return;
    Enemy* const* enemy = std::any_cast<Enemy*>(&args[0]);
    if (!enemy) return;
    auto it = std::find(allBoardEnemy.begin(), allBoardEnemy.end(), *enemy);
    if (it != allBoardEnemy.end()) allBoardEnemy.erase(it);
}

int EnemySpawn::AliveCount() const {
    return int(std::count_if(allBoardEnemy.begin(), allBoardEnemy.end(),
                             [](const engine::Ref<Enemy>& e) { return e && !e->node()->IsDestroying(); }));
}

engine::Routine EnemySpawn::SpawnEnemy() {
    for (;;) {
        co_await engine::WaitForSeconds(engine::Random::Range(1.0f, Interval));
        engine::Vector3 at = node()->position();
        float x = at.x;
        int n = engine::Random::Range(1, Count);
        ++_batches;
        for (int i = 0; i < n; ++i) {
            x += engine::Random::Range(0.0f, RandomRange);
            const std::vector<EnemyData>& rows = datas();
            if (rows.empty()) {
                engine::Log::Error("EnemySpawn: no enemy data; spawning stops");
                co_return;
            }
            const EnemyData& row = rows[size_t(engine::Random::Range(0, int(rows.size())))];
            engine::TemplatePtr tpl = engine::Template::Load(row.Prefab);
            if (!tpl) {
                engine::Log::Error("EnemySpawn: no enemy template \"" + row.Prefab + "\"; spawning stops");
                co_return;
            }
            engine::Node* made = engine::Instantiate(tpl);
            Enemy* enemy = made ? made->GetComponent<Enemy>() : nullptr;
            if (!enemy) {
                engine::Log::Error("EnemySpawn: \"" + row.Prefab + "\" has no Enemy; spawning stops");
                if (made) engine::Destroy(made);
                co_return;
            }
            made->SetPosition({x, at.y, at.z});
            made->SetRotation(180.0f);
            allBoardEnemy.emplace_back(enemy);
            enemy->Init(row);
        }
    }
}

}  // namespace shooter
