/*
 * Keeps a limited number of power-up items in the arena, drawing them from the object pool and
 * counting the live ones in utilCount.
 */
#include "game/arena/util_spawner.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"

namespace game {

UtilSpawner::UtilSpawner()
    : utilPfbs{std::string(arena_paths::kSpeed), std::string(arena_paths::kMagnet), std::string(arena_paths::kX2),
               std::string(arena_paths::kZoom)} {}

void UtilSpawner::Update() { TrickleOnCadence(kSpawnFrames, utilCount, utilCountBound); }

void UtilSpawner::Spawn() { SpawnAhead(-75, 75, kClearRadius, kTries, 0); }

engine::GameObject* UtilSpawner::Spawn(engine::Vec3 pos, int /*scorePrice*/, int /*sortLayer*/) {
    if (utilPfbs.empty()) {
        engine::Log::Error("UtilSpawner has no power-up item templates");
        return nullptr;
    }
    const auto& path = utilPfbs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(utilPfbs.size())))];
    engine::GameObject* util = world().pool().Spawn(path, pos, engine::Quat::Identity(), nullptr, true);
    // The count rises only after the pool has delivered, so a failed spawn takes no place under
    // utilCountBound.
    if (!util) return nullptr;
    ++utilCount;
    return util;
}

void UtilSpawner::Despawn(engine::GameObject* util) { ReturnToPool(util, utilCount); }

void UtilSpawner::OnDestroy() {
    LeaveServices();
    // DespawnAll works by template path, not by spawner, so a duplicate that cleared the pool here
    // would also take away the shared spawner's items.
    if (!IsShared()) return;
    for (const std::string& path : utilPfbs) world().pool().DespawnAll(path);
    utilCount = 0;
}

}  // namespace game
