#pragma once
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/template/FieldBinder.h"
#include "shooter/ShooterData.h"

namespace shooter {

// The enemy kinds of the scene.
class ModEnemy : public engine::Component {
public:
    std::vector<EnemyData> EnemyDatas;
    void DeclareFields(engine::FieldBinder& b);
};

// The ship kinds (not read by the scene).
class ModPlayer : public engine::Component {
public:
    std::vector<PlayerData> PlayerDatas;
    void DeclareFields(engine::FieldBinder& b);
};

// The chosen ship, and the way into the scene.
class ModGame : public engine::Component {
public:
    static constexpr const char* SCENE = "Game";
    PlayerData ChoosedPlayer;
    void DeclareFields(engine::FieldBinder& b);
    // Loads the scene "Game" asynchronously in place of the current one (at the end of the next
    // frame). Nothing in the merge game calls it.
    static void StartGame();
};

// The scene's data holder reached through Ins; Enemy holds the enemy kinds.
class PlayClient : public engine::Singleton<PlayClient> {
public:
    engine::Ref<ModEnemy> Enemy;
    void DeclareFields(engine::FieldBinder& b);
};

// The running score of the scene.
class GameManager : public engine::Singleton<GameManager> {
public:
    int Score = 0;
    // Score += enemyScore, then playScoreChanged with the new Score.
    void AddScore(int enemyScore);
};

}  // namespace shooter
