#pragma once
// CoinSpawner: coins trickle in ahead of the player, one per 300 frames while fewer than
// utilCountBound are live; Treasure corpses drop coins that grow from nothing (SpawnAndScale),
// and opened chests release theirs through Spawn, so every live coin is counted once and
// collecting or far-despawning any coin lowers the count. One per level (SharedInstance).

#include <string>

#include <string_view>

#include "engine/game_object.h"
#include "game/arena/arena_paths.h"
#include "game/arena/arena_spawner.h"

namespace game {

class ItemManager;

class CoinSpawner : public ArenaSpawner<CoinSpawner> {
public:
    static constexpr std::string_view kName = "CoinSpawner";
    static constexpr int kSpawnFrames = 300;
    static constexpr float kClearRadius = 0.8f;
    static constexpr int kTries = 8;
    static constexpr float kGrowSeconds = 0.3f;

    std::string coinPfbs{arena_paths::kCoin};
    int utilCountBound = 3;
    int utilCount = 0;

    void Update() override;
    void OnDestroy() override;

    // ItemSpawner (a coin is always worth 5 coins: scorePrice is not used).
    void Spawn() override;
    engine::GameObject* Spawn(engine::Vec3 pos, int scorePrice, int sortLayer) override;
    void Despawn(engine::GameObject* util) override;

    // A sparkling coin that grows from nothing over 0.3 s, then wobbles (Treasure corpses).
    engine::GameObject* SpawnAndScale(engine::Vec3 pos, int scorePrice, int sortLayer);

private:
    // A coin out of the pool and counted (null `coin` when the template is missing), its picture
    // drawn at `sortLayer`; its ItemManager.
    ItemManager* TakeCoin(engine::Vec3 pos, int sortLayer, engine::GameObject*& coin);
};

}  // namespace game
