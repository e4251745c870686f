#include "game/arena/chest_spawner.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/arena/arena_placement.h"

namespace game {

void ChestSpawner::Awake() {
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second ChestSpawner was created; it removes itself");
        world().Destroy(gameObject());
        return;
    }
    isShared_ = true;
}

engine::Transform* ChestSpawner::PlayerHead() { return arena::ResolvePlayerHead(world(), playerHead); }

void ChestSpawner::Update() {
    // Frames of game time: a paused game spawns nothing.
    if (!autoSpawn || engine::Time::DeltaTime() <= 0 || engine::Time::FrameCount() % kSpawnFrames != 0) return;
    if (ChestCount < ChestCountBound) Spawn();
}

void ChestSpawner::Spawn() {
    engine::Transform* head = PlayerHead();
    if (!head) return;
    engine::Vec3 point;
    if (arena::PlaceAhead(transform(), *head, -75, 75, kClearRadius, kTries, point) == arena::PlaceResult::Placed)
        Spawn(point, 0, 0);
}

engine::GameObject* ChestSpawner::Spawn(engine::Vec3 pos, int /*scorePrice*/, int /*sortLayer*/) {
    engine::GameObject* chest = world().pool().Spawn(ChestPfbs, pos, engine::Quat::Identity(), &transform(), true);
    if (!chest) return nullptr;
    ++ChestCount;
    return chest;
}

void ChestSpawner::Despawn(engine::GameObject* chest) {
    if (!chest || !world().pool().IsSpawned(chest)) return;
    world().pool().Despawn(chest);
    ChestCount = std::max(0, ChestCount - 1);
}

void ChestSpawner::OnDestroy() {
    world().services().Unregister(this);
    if (!isShared_) return;
    // The chests are the spawner's children and go with it.
    ChestCount = 0;
}

}  // namespace game
