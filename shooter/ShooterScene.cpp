#include "shooter/ShooterScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "framework/audio/AudioComponents.h"
#include "framework/widgets/WidgetComponents.h"
#include "shooter/Bullets.h"
#include "shooter/Enemy.h"
#include "shooter/EnemySpawn.h"
#include "shooter/Mods.h"
#include "shooter/Player.h"
#include "shooter/ShooterWidgets.h"
#include "shooter/WeaponController.h"
#include "shooter/Weapons.h"

namespace shooter {

void RegisterShooterBehaviours() {
    using engine::Templates;
    // The scene's background scrolls, its explosions play frame by frame and sound.
    framework::WidgetComponents::Register();
    framework::AudioComponents::Register();
    Templates::RegisterBehaviour<ModEnemy>("ModEnemy");
    Templates::RegisterBehaviour<ModPlayer>("ModPlayer");
    Templates::RegisterBehaviour<ModGame>("ModGame");
    Templates::RegisterBehaviour<PlayClient>("PlayClient");
    Templates::RegisterBehaviour<GameManager>("GameManager");
    Templates::RegisterBehaviour<Player>("Player");
    Templates::RegisterBehaviour<WeaponController>("WeaponController");
    Templates::RegisterBehaviour<FireSingleLine>("FireSingleLine");
    Templates::RegisterBehaviour<FireTwoLine>("FireTwoLine");
    Templates::RegisterBehaviour<FireThreeLine>("FireThreeLine");
    Templates::RegisterBehaviour<FireSixLine>("FireSixLine");
    Templates::RegisterBehaviour<FireSingleLaser>("FireSingleLaser");
    Templates::RegisterBehaviour<FireSingleTraceBullet>("FireSingleTraceBullet");
    Templates::RegisterBehaviour<Bullet>("Bullet");
    Templates::RegisterBehaviour<TraceBullet>("TraceBullet");
    Templates::RegisterBehaviour<Laser>("Laser");
    Templates::RegisterBehaviour<Enemy>("Enemy");
    Templates::RegisterBehaviour<HpBar>("HpBar");
    Templates::RegisterBehaviour<EnemySpawn>("EnemySpawn");
    Templates::RegisterBehaviour<UITopScore>("UITopScore");
    Templates::RegisterBehaviour<Explosion>("Explosion");
    Templates::RegisterBehaviour<WeaponButtons>("WeaponButtons");
}

void RegisterShooterScene(engine::SceneManager& scenes) {
    scenes.Register(ModGame::SCENE, [](engine::Scene&) {
        engine::TemplatePtr tpl = engine::Template::Load("Shooter/Game");
        if (!tpl || !engine::Instantiate(tpl))
            engine::Log::Error("scene Game: the template \"Shooter/Game\" is missing");
    });
}

}  // namespace shooter
