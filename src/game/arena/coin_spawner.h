#pragma once
// CoinSpawner: coins trickle in ahead of the player, one per 300 frames while fewer than
// utilCountBound are live; Treasure corpses drop coins that grow from nothing (SpawnAndScale),
// and opened chests release theirs through Spawn, so every live coin is counted once and
// collecting or far-despawning any coin lowers the count. One per level (SharedInstance).

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/services.h"
#include "game/arena/arena_paths.h"
#include "game/arena/item_spawner.h"

namespace game {

class CoinSpawner : public engine::Component, public ItemSpawner {
public:
    static constexpr int kSpawnFrames = 300;
    static constexpr float kClearRadius = 0.8f;
    static constexpr int kTries = 8;
    static constexpr float kGrowSeconds = 0.3f;

    static CoinSpawner* SharedInstance() { return engine::CurrentService<CoinSpawner>(); }

    std::string coinPfbs{arena_paths::kCoin};
    int utilCountBound = 3;
    int utilCount = 0;
    // The player's head; when empty it is looked up as child 0 of the object tagged "Player".
    engine::Handle<engine::GameObject> playerHead;
    bool autoSpawn = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ItemSpawner (a coin is always worth 5 coins: scorePrice is not used).
    void Spawn() override;
    engine::GameObject* Spawn(engine::Vec3 pos, int scorePrice, int sortLayer) override;
    void Despawn(engine::GameObject* util) override;
    engine::Transform* PlayerHead() override;

    // A sparkling coin that grows from nothing over 0.3 s, then wobbles (Treasure corpses).
    engine::GameObject* SpawnAndScale(engine::Vec3 pos, int scorePrice, int sortLayer);

private:
    bool isShared_ = false;  // a duplicate that removes itself leaves the items alone
};

}  // namespace game
