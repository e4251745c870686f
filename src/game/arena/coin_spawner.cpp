/*
 * Takes coins from the pool in two looks, plain and floating or sparkling and growing, with both
 * going through TakeCoin so that utilCount is raised in one place. Despawn undoes the sparkle and
 * returns the coin.
 */
#include "game/arena/coin_spawner.h"

#include "engine/world.h"
#include "game/arena/item_manager.h"

namespace game {

void CoinSpawner::Update() { TrickleOnCadence(kSpawnFrames, utilCount, utilCountBound); }

void CoinSpawner::Spawn() { SpawnAhead(-75, 75, kClearRadius, kTries, 0); }

// A null result has two meanings: no coin at all, or a coin without an ItemManager. In the second
// case `coin` is set and already counted, so callers return `coin` and not the result.
ItemManager* CoinSpawner::TakeCoin(engine::Vec3 pos, int sortLayer, engine::GameObject*& coin) {
    coin = world().pool().Spawn(coinPfbs, pos, engine::Quat::Identity(), nullptr, true);
    if (!coin) return nullptr;
    ++utilCount;
    ItemManager* item = coin->GetComponent<ItemManager>();
    if (item)
        if (engine::SpriteRenderer* sr = item->sprite.Get()) sr->sortingOrder = sortLayer;
    return item;
}

engine::GameObject* CoinSpawner::Spawn(engine::Vec3 pos, int /*scorePrice*/, int sortLayer) {
    engine::GameObject* coin = nullptr;
    if (ItemManager* item = TakeCoin(pos, sortLayer, coin)) {
        item->SetEnableBling(false);
        item->StartFloating();
    }
    return coin;
}

engine::GameObject* CoinSpawner::SpawnAndScale(engine::Vec3 pos, int /*scorePrice*/, int sortLayer) {
    engine::GameObject* coin = nullptr;
    if (ItemManager* item = TakeCoin(pos, sortLayer, coin)) {
        item->SetEnableBling(true);
        item->ScaleFromZero(kGrowSeconds);
    }
    return coin;
}

void CoinSpawner::Despawn(engine::GameObject* util) {
    // A coin already back in the pool (taken twice in one step) is counted once.
    if (!util || !world().pool().IsSpawned(util)) return;
    if (ItemManager* item = util->GetComponent<ItemManager>()) item->SetEnableBling(false);
    ReturnToPool(util, utilCount);
}

void CoinSpawner::OnDestroy() {
    LeaveServices();
    // A spawner that isn't the shared one must not empty the pool path, as that would take away
    // the shared one's coins.
    if (!IsShared()) return;
    world().pool().DespawnAll(coinPfbs);
    utilCount = 0;
}

}  // namespace game
