#pragma once
// FoodSpawner: the level's food. Food lives in a moving window around the player's head: every
// 40th frame (while autoSpawn is on) the spawner tops the live count up to foodAmountBound by
// placing pieces 20–40 units ahead of the head; items farther than 40 units are handed back by
// their ItemManager. Corpses and boosting worms add food through Spawn / SpawnWithBling, and
// every piece of any origin counts toward the bound. foodSpawned is the list bots search.
//
// One per level: SharedInstance() is the first one created; a later one destroys its object.

#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "game/arena/arena_spawner.h"

namespace game {

class FoodSpawner : public ArenaSpawner<FoodSpawner> {
public:
    static constexpr std::string_view kName = "FoodSpawner";
    static constexpr int kTopUpFrames = 40;
    static constexpr float kClearRadius = 0.8f;
    // Start fill: the bounded number of draws per piece before the piece is left out.
    static constexpr int kStartTries = 30;
    // Top-up: draws per piece while candidates overlap something.
    static constexpr int kTopUpTries = 8;

    // Food templates, 9 per set, sets in order (set t uses entries 9t … 9t+8).
    std::vector<std::string> foodPfbs;
    int activeFoodCount = 0;
    int foodAmountBound = 100;
    // Live food pieces of any origin, in spawn order.
    std::vector<engine::Handle<engine::GameObject>> foodSpawned;
    // Current food set, 0–2.
    int type = 0;

    FoodSpawner();

    void Update() override;
    void OnDestroy() override;

    // ItemSpawner
    void Spawn() override;
    engine::GameObject* Spawn(engine::Vec3 pos, int scorePrice, int sortLayer) override;
    void Despawn(engine::GameObject* foodObject) override;

    // Corpse food: sparkling, drawn at `sortLayer`, scaled to `scaleSize`.
    engine::GameObject* SpawnWithBling(engine::Vec3 pos, int scorePrice, float scaleSize, int sortLayer);
    // Match start: picks the food set (the player's choice; 3 rotates with each level load) and
    // fills the disc 8–30 units around the head with foodAmountBound pieces.
    void SpawnAtStart();

    // The set SpawnAtStart uses for a stored choice and the number of level loads so far.
    static int ChooseFoodSet(int storedChoice, int playTimes);
};

}  // namespace game
