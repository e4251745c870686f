/*
 * Finds sites for new arena items near the player's head. PlaceAhead ties the steps together: it
 * draws a point in a fan, checks it against the level's square, then against physics colliders,
 * and reports how the search ended. The functions keep no state of their own; the caller owns the
 * cached head handle.
 */
#include "game/arena/arena_placement.h"

#include <cmath>

#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/core/level_manager.h"
#include "game/data/helper.h"

namespace game::arena {

engine::Transform* ResolvePlayerHead(engine::World& world, engine::Handle<engine::GameObject>& cached) {
    // A dead or empty handle falls through to the tag lookup, so a replaced player is found again.
    if (engine::GameObject* head = cached.Get()) return &head->transform();
    engine::GameObject* player = world.FindWithTag(Helper::TagPlayer);
    if (!player) return nullptr;
    engine::Transform* head = player->transform().GetChild(0);
    if (!head) return nullptr;
    cached = head->gameObject();
    return head;
}

float MapSize() {
    if (LevelManager* lm = LevelManager::SharedInstance()) return lm->mapSize;
    return kDefaultMapSize;
}

engine::Vec3 DrawAround(const engine::Transform& spawner, const engine::Transform& head, int angleMin, int angleMax,
                        float nearDistance, float span) {
    const int b = engine::Random::Range(angleMin, angleMax);
    const float r = engine::Random::Value();
    // With an unrotated spawner, head angle 30 and b = -75 turn straight up by -45 degrees.
    const engine::Vec3 dir = engine::Quat::FromZAngle(head.ZAngle() + static_cast<float>(b)) * spawner.up();
    return head.position() + dir * (nearDistance + span * r);
}

bool InsidePlayable(engine::Vec3 point, float mapSize) {
    // The default side 48.62 gives h = 24.31, so each coordinate may reach 23.31 either way.
    const float h = mapSize * 0.5f;
    return std::abs(point.x) <= h - 1 && std::abs(point.y) <= h - 1;
}

bool Occupied(engine::Vec3 point, float radius) {
    const engine::LayerMask mask = engine::LayerMask::GetMask({"Consumable", "Bound"});
    return engine::Physics2D::OverlapCircle({point.x, point.y}, radius, mask) != nullptr;
}

PlaceResult PlaceAhead(const engine::Transform& spawner, const engine::Transform& head, int angleMin, int angleMax,
                       float clearRadius, int tries, engine::Vec3& out) {
    const float mapSize = MapSize();
    for (int i = 0; i < tries; ++i) {
        const engine::Vec3 p = DrawAround(spawner, head, angleMin, angleMax, 20.0f, 20.0f);
        if (!InsidePlayable(p, mapSize)) return PlaceResult::OutsideArena;
        if (Occupied(p, clearRadius)) continue;
        // Written only on success, so callers must check the result before using the point.
        out = p;
        return PlaceResult::Placed;
    }
    return PlaceResult::Blocked;
}

}  // namespace game::arena
