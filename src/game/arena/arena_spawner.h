#pragma once
// ArenaSpawner<Self>: what the food, coin, power-up and chest spawners have in common.
//
// - One per level: the first one woken is Self::SharedInstance(); a later one logs a warning and
//   removes its object, leaving the level's items alone (IsShared() tells the two apart).
// - It places around the player's head: playerHead, or child 0 of the object tagged "Player"
//   when that is empty (PlayerHead()).
// - While autoSpawn is on, its Update adds items on a frame cadence; SpawnAhead draws the spot in
//   a fan ahead of the head, and ReturnToPool hands an item back and counts it off once.
//
//   class CoinSpawner : public ArenaSpawner<CoinSpawner> {
//   public:
//       static constexpr std::string_view kName = "CoinSpawner";  // named in the warning
//       ...
//   };

#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "game/arena/item_spawner.h"

namespace game {

class ArenaSpawnerBase : public engine::Component, public ItemSpawner {
public:
    // The player's head; when empty it is looked up as child 0 of the object tagged "Player".
    engine::Handle<engine::GameObject> playerHead;
    bool autoSpawn = false;

    engine::Transform* PlayerHead() override;

protected:
    // Whether this is the level's spawner of its kind, not a duplicate that removed itself.
    bool IsShared() const { return isShared_; }

    // For Awake: `current` is the kind's shared spawner so far. A different one makes this one a
    // duplicate, which is logged under `kind` and removed; otherwise this one is the shared one.
    bool ClaimShared(const engine::Component* current, std::string_view kind);

    // The trickle of coins, power-ups and chests: on every `everyFrames`-th frame, while autoSpawn
    // is on, one more item (Spawn()) when fewer than `bound` are live.
    void TrickleOnCadence(int everyFrames, int live, int bound);

    // One item worth `scorePrice` ahead of the player's head, `angleMin`..`angleMax` degrees off
    // its heading, where nothing lies within `clearRadius` (at most `tries` draws); nothing when
    // there is no head or no free spot.
    void SpawnAhead(int angleMin, int angleMax, float clearRadius, int tries, int scorePrice);

    // Hands an item back to the pool and counts it off `live` (never below 0). An item that is
    // not out of the pool (taken twice in one step, or not a pooled item) is ignored.
    void ReturnToPool(engine::GameObject* item, int& live);

private:
    bool isShared_ = false;
};

template <class Self>
class ArenaSpawner : public ArenaSpawnerBase {
public:
    static Self* SharedInstance() { return sharedInstance_.Get(); }

    void Awake() override {
        if (ClaimShared(sharedInstance_.Get(), Self::kName)) sharedInstance_ = static_cast<Self*>(this);
    }

private:
    static inline engine::Handle<Self> sharedInstance_;
};

}  // namespace game
