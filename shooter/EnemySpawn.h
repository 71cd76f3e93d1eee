#pragma once
#include <vector>

#include "client/ClientEvent.h"
#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "engine/time/Routine.h"
#include "shooter/ShooterData.h"

namespace shooter {

class Enemy;

// Sends enemies down in batches: after a random 1..Interval s wait, 1..Count-1 enemies of random
// kinds, each at or to the right of the one before (a random step of up to RandomRange), at the
// spawner's height, turned 180 degrees.
class EnemySpawn : public engine::Singleton<EnemySpawn> {
public:
    float RandomRange = 10.0f;
    float Interval = 3.0f;
    int Count = 3;
    // Every enemy spawned that has not announced its destruction.
    std::vector<engine::Ref<Enemy>> allBoardEnemy;

    void DeclareFields(engine::FieldBinder& b);
    // A random entry of allBoardEnemy (it may be one already destroyed), or null when empty.
    Enemy* GetRandomEnemy();
    // PlayClient::Ins->Enemy->EnemyDatas (empty without them).
    const std::vector<EnemyData>& datas() const;
    // EnemyDestroyed listener: takes args[0] (an Enemy*) out of allBoardEnemy.
    void RemoveEnemyFromDestory(client::ClientEvent& evt, const client::EventArgs& args);
    engine::Routine SpawnEnemy();
    // Enemies of the list that still exist.
    int AliveCount() const;
    // Batches sent so far.
    int batches() const { return _batches; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _batches = 0;
};

}  // namespace shooter
