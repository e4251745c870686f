#pragma once
// Shared placement rules of the arena spawners: finding the player's head, drawing a point in a
// fan ahead of it, and the playable-square and free-spot tests.

#include <optional>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace game::arena {

// Side of the arena used when no level manager is loaded (the level default).
inline constexpr float kDefaultMapSize = 48.62f;

// `cached` when it names a live object, else child 0 of the object tagged "Player" (kept in
// `cached`); null when there is no player worm.
engine::Transform* ResolvePlayerHead(engine::World& world, engine::Handle<engine::GameObject>& cached);

// The loaded level's arena side, or the default.
float MapSize();

// head + (spawner's up turned by head z angle + b) × (nearDistance + span·r), with b a uniform
// integer in [angleMin, angleMax) and r uniform in [0, 1].
engine::Vec3 DrawAround(const engine::Transform& spawner, const engine::Transform& head, int angleMin, int angleMax,
                        float nearDistance, float span);

// Inside |x| ≤ h − 1, |y| ≤ h − 1 with h = mapSize / 2.
bool InsidePlayable(engine::Vec3 point, float mapSize);

// A "Consumable" or "Bound" collider lies within `radius` of the point.
bool Occupied(engine::Vec3 point, float radius);

enum class PlaceResult { Placed, OutsideArena, Blocked };

// The top-up rule: draw in the fan; a point outside the playable square gives up at once (no
// retry); a blocked point is drawn again, at most `tries` times in all.
PlaceResult PlaceAhead(const engine::Transform& spawner, const engine::Transform& head, int angleMin, int angleMax,
                       float clearRadius, int tries, engine::Vec3& out);

}  // namespace game::arena
