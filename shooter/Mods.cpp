#include "shooter/Mods.h"

#include <any>

#include "client/EventManager.h"
#include "engine/Engine.h"

namespace shooter {

void ModEnemy::DeclareFields(engine::FieldBinder& b) {
    if (b.Has("EnemyDatas")) EnemyDatas = ReadEnemyRows(b.Raw("EnemyDatas"));
}

void ModPlayer::DeclareFields(engine::FieldBinder& b) {
    if (b.Has("PlayerDatas")) PlayerDatas = ReadPlayerRows(b.Raw("PlayerDatas"));
}

void ModGame::DeclareFields(engine::FieldBinder& b) {
    if (b.Has("ChoosedPlayer")) ChoosedPlayer = ReadPlayerRow(b.Raw("ChoosedPlayer"));
}

void ModGame::StartGame() {
    if (engine::Engine* e = engine::Engine::Current()) e->scenes().LoadSceneAsync(SCENE);
}

void PlayClient::DeclareFields(engine::FieldBinder& b) {
    b.Bind("Enemy", Enemy);
}

void GameManager::AddScore(int enemyScore) {
    Score += enemyScore;
    client::EventManager::playScoreChanged().Trigger({std::any(Score)});
}

}  // namespace shooter
