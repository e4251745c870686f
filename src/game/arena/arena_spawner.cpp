/*
 * Holds the part of the arena spawners that does not depend on their type: claiming the single
 * place per kind, the timed top-up, placement ahead of the head and the return to the pool. Both
 * ways of adding an item end in a Spawn overload, while the live count belongs to the caller.
 */
#include "game/arena/arena_spawner.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/arena/arena_placement.h"

namespace game {

engine::Transform* ArenaSpawnerBase::PlayerHead() { return arena::ResolvePlayerHead(world(), playerHead); }

bool ArenaSpawnerBase::ClaimShared(bool filed, std::string_view kind) {
    if (!filed) {
        engine::Log::Warning("A second " + std::string(kind) + " was created; it removes itself");
        world().Destroy(gameObject());
        return false;
    }
    isShared_ = true;
    return true;
}

void ArenaSpawnerBase::TrickleOnCadence(int everyFrames, int live, int bound) {
    // Frames of game time only: a paused game spawns nothing.
    if (!autoSpawn || engine::Time::DeltaTime() <= 0) return;
    // everyFrames is the divisor and must be positive; with 30, frames 30, 60 and 90 pass.
    if (engine::Time::FrameCount() % static_cast<std::uint64_t>(everyFrames) != 0) return;
    if (live < bound) Spawn();
}

void ArenaSpawnerBase::SpawnAhead(int angleMin, int angleMax, float clearRadius, int tries, int scorePrice) {
    engine::Transform* head = PlayerHead();
    if (!head) return;
    engine::Vec3 point;
    if (arena::PlaceAhead(transform(), *head, angleMin, angleMax, clearRadius, tries, point) ==
        arena::PlaceResult::Placed)
        Spawn(point, scorePrice, 0);
}

void ArenaSpawnerBase::ReturnToPool(engine::GameObject* item, int& live) {
    // Checked before the count changes, so that one item cannot lower it twice.
    if (!item || !world().pool().IsSpawned(item)) return;
    world().pool().Despawn(item);
    live = std::max(0, live - 1);
}

}  // namespace game
