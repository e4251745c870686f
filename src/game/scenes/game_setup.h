#pragma once
// Starting the game in a world: every object template (modes, the shared popups, the sound
// manager, the worms, the arena items and GameService), the build list, then the start
// scene, which loads the level of the stored level record.
//
//   engine::World world;
//   physics::ScenePhysics physics(world);   // the app's physics backend
//   game::SetUpGame(world);                 // the start scene is up; the level loads next frame

namespace engine {
class World;
}

namespace game {

// Registers the object templates the game builds from (modes, popups, sound manager, worms, arena
// items, the cloud services' GameService).
void RegisterGameTemplates(engine::World& world);
// Templates, build list, start scene.
void SetUpGame(engine::World& world);

}  // namespace game
