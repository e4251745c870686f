/*
 * Supplies chests from the object pool as children of the spawner, keeping ChestCount in step as
 * they are taken, returned or lost with the level.
 */
#include "game/arena/chest_spawner.h"

#include "engine/world.h"

namespace game {

void ChestSpawner::Update() { TrickleOnCadence(kSpawnFrames, ChestCount, ChestCountBound); }

void ChestSpawner::Spawn() { SpawnAhead(-75, 75, kClearRadius, kTries, 0); }

engine::GameObject* ChestSpawner::Spawn(engine::Vec3 pos, int /*scorePrice*/, int /*sortLayer*/) {
    engine::GameObject* chest = world().pool().Spawn(ChestPfbs, pos, engine::Quat::Identity(), &transform(), true);
    if (!chest) return nullptr;
    // Counted only once the pool has delivered, so a failed spawn doesn't use up a place under
    // ChestCountBound.
    ++ChestCount;
    return chest;
}

void ChestSpawner::Despawn(engine::GameObject* chest) { ReturnToPool(chest, ChestCount); }

void ChestSpawner::OnDestroy() {
    LeaveServices();
    if (!IsShared()) return;
    // The chests are the spawner's children and go with it.
    ChestCount = 0;
}

}  // namespace game
