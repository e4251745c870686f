#pragma once
// ArenaSpawner<Self>: what the food, coin, power-up and chest spawners have in common.
//
// - One per level: the first one woken files itself in its world's services and is
//   Self::SharedInstance(); a later one logs a warning and removes its object, leaving the level's
//   items alone (IsShared() tells the two apart). Self's OnDestroy calls LeaveServices().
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
#include "engine/services.h"
#include "engine/world.h"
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

    // For Awake: `filed` says whether this one took the kind's place in the world's services. One
    // that did not is a duplicate, which is logged under `kind` and removed.
    bool ClaimShared(bool filed, std::string_view kind);

    // The trickle of coins, power-ups and chests: on every `everyFrames`-th frame that has game
    // time (a paused game spawns nothing), while autoSpawn is on, one more item (Spawn()) when
    // fewer than `bound` are live.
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
    static Self* SharedInstance() { return engine::CurrentService<Self>(); }

    void Awake() override { ClaimShared(world().services().Register(static_cast<Self*>(this)), Self::kName); }

protected:
    // Gives the kind's place up (only the shared one holds it).
    void LeaveServices() { world().services().Unregister(static_cast<Self*>(this)); }
};

}  // namespace game
