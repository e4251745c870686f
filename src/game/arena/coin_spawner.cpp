#include "game/arena/coin_spawner.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/arena/arena_placement.h"
#include "game/arena/item_manager.h"

namespace game {

void CoinSpawner::Awake() {
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second CoinSpawner was created; it removes itself");
        world().Destroy(gameObject());
        return;
    }
    isShared_ = true;
}

engine::Transform* CoinSpawner::PlayerHead() { return arena::ResolvePlayerHead(world(), playerHead); }

void CoinSpawner::Update() {
    // Frames of game time: a paused game spawns nothing.
    if (!autoSpawn || engine::Time::DeltaTime() <= 0 || engine::Time::FrameCount() % kSpawnFrames != 0) return;
    if (utilCount < utilCountBound) Spawn();
}

void CoinSpawner::Spawn() {
    engine::Transform* head = PlayerHead();
    if (!head) return;
    engine::Vec3 point;
    if (arena::PlaceAhead(transform(), *head, -75, 75, kClearRadius, kTries, point) == arena::PlaceResult::Placed)
        Spawn(point, 0, 0);
}

namespace {
engine::GameObject* TakeCoin(engine::World& world, const std::string& path, engine::Vec3 pos, int sortLayer,
                             ItemManager*& item) {
    engine::GameObject* coin = world.pool().Spawn(path, pos, engine::Quat::Identity(), nullptr, true);
    item = coin ? coin->GetComponent<ItemManager>() : nullptr;
    if (item)
        if (engine::SpriteRenderer* sr = item->sprite.Get()) sr->sortingOrder = sortLayer;
    return coin;
}
}  // namespace

engine::GameObject* CoinSpawner::Spawn(engine::Vec3 pos, int /*scorePrice*/, int sortLayer) {
    ItemManager* item = nullptr;
    engine::GameObject* coin = TakeCoin(world(), coinPfbs, pos, sortLayer, item);
    if (!coin) return nullptr;
    ++utilCount;
    if (item) {
        item->SetEnableBling(false);
        item->StartFloating();
    }
    return coin;
}

engine::GameObject* CoinSpawner::SpawnAndScale(engine::Vec3 pos, int /*scorePrice*/, int sortLayer) {
    ItemManager* item = nullptr;
    engine::GameObject* coin = TakeCoin(world(), coinPfbs, pos, sortLayer, item);
    if (!coin) return nullptr;
    ++utilCount;
    if (item) {
        item->SetEnableBling(true);
        item->ScaleFromZero(kGrowSeconds);
    }
    return coin;
}

void CoinSpawner::Despawn(engine::GameObject* util) {
    // A coin already back in the pool (taken twice in one step) is counted once.
    if (!util || !world().pool().IsSpawned(util)) return;
    if (ItemManager* item = util->GetComponent<ItemManager>()) item->SetEnableBling(false);
    world().pool().Despawn(util);
    utilCount = std::max(0, utilCount - 1);
}

void CoinSpawner::OnDestroy() {
    world().services().Unregister(this);
    if (!isShared_) return;
    world().pool().DespawnAll(coinPfbs);
    utilCount = 0;
}

}  // namespace game
