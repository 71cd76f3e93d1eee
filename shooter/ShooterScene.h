#pragma once

namespace engine {
class SceneManager;
}

namespace shooter {

// Registers the shooter's behaviours for templates.
void RegisterShooterBehaviours();
// Registers the scene "Game": the template "Shooter/Game" (ship, weapons, spawner, walls, score).
void RegisterShooterScene(engine::SceneManager& scenes);

}  // namespace shooter
