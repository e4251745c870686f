#pragma once
// ChestSpawner: Treasure-mode chests, one per 300 frames ahead of the player while fewer than
// ChestCountBound are live (autoSpawn is switched on only by the Treasure start). Chests are
// pooled like every arena item and parented to the spawner. One per level (SharedInstance).

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "game/arena/arena_paths.h"
#include "game/arena/arena_spawner.h"

namespace game {

class ChestSpawner : public ArenaSpawner<ChestSpawner> {
public:
    static constexpr std::string_view kName = "ChestSpawner";
    static constexpr int kSpawnFrames = 300;
    // A chest needs room: nothing within this radius of its site.
    static constexpr float kClearRadius = 5.0f;
    // Draws of a site before giving up until the next tick. With the food topped up ahead of the
    // player, a clear 5-unit circle turns up about once in 150 draws, so a handful of draws would
    // almost never place a chest; this many place one on most ticks and still bound the search.
    static constexpr int kTries = 256;

    std::string ChestPfbs{arena_paths::kChest};
    int ChestCountBound = 4;
    int ChestCount = 0;

    void Update() override;
    void OnDestroy() override;

    // ItemSpawner
    void Spawn() override;
    engine::GameObject* Spawn(engine::Vec3 pos, int scorePrice, int sortLayer) override;
    void Despawn(engine::GameObject* chest) override;
};

}  // namespace game
