#pragma once
// The arena item templates and the level's spawners.
//
//   game::RegisterArenaTemplates(world);          // food, coin, power-up items, chest, obstacles
//   game::BuildArenaSpawners(world, &levelRoot);  // FoodSpawner, CoinSpawner, UtilSpawner, ChestSpawner
//   game::AttachMapGenerator(obstaclesObject);    // its children become the obstacle sites
//
// Paths are in game/arena/arena_paths.h ("Arena/Food/<set>/<piece>", "Arena/Coin", "Arena/Speed",
// "Arena/Magnet", "Arena/Zoom", "Arena/x2", "Arena/Chest", "Arena/Obstacle/<n>"). Food, coins and
// power-up items are on layer "Consumable" with a circle trigger and an ItemManager; food also
// has a FoodMove. Pictures come from content::art (food sets, coin, chest, power-ups, obstacles,
// glow) and glow by emission; obstacles (tag and layer "Bound") carry a light so they read at night.

#include "engine/game_object.h"

namespace engine {
class World;
}

namespace game {

class MapGenerator;

// Registers every arena item template, and the layer pairs of ConfigureArenaLayers when a
// physics backend is in place.
void RegisterArenaTemplates(engine::World& world);

// Items never report contacts with each other, with bodies, walls or the default layer: a
// flying piece of food is stopped only by detectors and heads, not by every crumb it crosses.
void ConfigureArenaLayers();

// Pieces of food a level's FoodSpawner keeps in the arena.
inline constexpr int kArenaFoodAmountBound = 100;

// An "ArenaItems" object under `parent` with one child per spawner, tuned for a 60 fps match.
engine::GameObject* BuildArenaSpawners(engine::World& world, engine::Transform* parent);

// Adds a MapGenerator to `sites` whose obstacle sites are the object's children, in order.
MapGenerator* AttachMapGenerator(engine::GameObject* sites);

}  // namespace game
