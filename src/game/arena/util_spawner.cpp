#include "game/arena/util_spawner.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"
#include "game/arena/arena_placement.h"

namespace game {

UtilSpawner::UtilSpawner()
    : utilPfbs{std::string(arena_paths::kSpeed), std::string(arena_paths::kMagnet), std::string(arena_paths::kX2),
               std::string(arena_paths::kZoom)} {}

void UtilSpawner::Awake() {
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second UtilSpawner was created; it removes itself");
        world().Destroy(gameObject());
        return;
    }
    isShared_ = true;
}

engine::Transform* UtilSpawner::PlayerHead() { return arena::ResolvePlayerHead(world(), playerHead); }

void UtilSpawner::Update() {
    // Frames of game time: a paused game spawns nothing.
    if (!autoSpawn || engine::Time::DeltaTime() <= 0 || engine::Time::FrameCount() % kSpawnFrames != 0) return;
    if (utilCount < utilCountBound) Spawn();
}

void UtilSpawner::Spawn() {
    engine::Transform* head = PlayerHead();
    if (!head) return;
    engine::Vec3 point;
    if (arena::PlaceAhead(transform(), *head, -75, 75, kClearRadius, kTries, point) == arena::PlaceResult::Placed)
        Spawn(point, 0, 0);
}

engine::GameObject* UtilSpawner::Spawn(engine::Vec3 pos, int /*scorePrice*/, int /*sortLayer*/) {
    if (utilPfbs.empty()) {
        engine::Log::Error("UtilSpawner has no power-up item templates");
        return nullptr;
    }
    const auto& path = utilPfbs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(utilPfbs.size())))];
    engine::GameObject* util = world().pool().Spawn(path, pos, engine::Quat::Identity(), nullptr, true);
    if (!util) return nullptr;
    ++utilCount;
    return util;
}

void UtilSpawner::Despawn(engine::GameObject* util) {
    if (!util || !world().pool().IsSpawned(util)) return;
    world().pool().Despawn(util);
    utilCount = std::max(0, utilCount - 1);
}

void UtilSpawner::OnDestroy() {
    world().services().Unregister(this);
    if (!isShared_) return;
    for (const std::string& path : utilPfbs) world().pool().DespawnAll(path);
    utilCount = 0;
}

}  // namespace game
