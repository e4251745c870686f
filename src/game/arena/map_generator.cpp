/*
 * Fills each obstacle site of a match with a randomly chosen template, parented to the site, on
 * the first Init only.
 */
#include "game/arena/map_generator.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"

namespace game {

MapGenerator::MapGenerator() {
    for (int n = 0; n < arena_paths::kObstacleKinds; ++n) Obstacles.push_back(arena_paths::Obstacle(n));
}

void MapGenerator::Init() {
    // The obstacles belong to the whole match: a later start (a revive, a second call) keeps them.
    if (placed_) return;
    // Set before the template check, so a call that finds no templates also uses up the one
    // placement.
    placed_ = true;
    if (Obstacles.empty()) {
        if (!Points.empty()) engine::Log::Warning("MapGenerator has obstacle sites but no obstacle templates");
        return;
    }
    for (const auto& site : Points) {
        engine::GameObject* point = site.Get();
        if (!point) continue;
        const auto& path =
            Obstacles[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Obstacles.size())))];
        // Integer bounds leave out the upper end, as the index draw above relies on, so the angle
        // is a whole degree from -180 to 179.
        const engine::Quat rotation =
            RandomRotation ? engine::Quat::FromZAngle(static_cast<float>(engine::Random::Range(-180, 180)))
                           : engine::Quat::Identity();
        world().pool().Spawn(path, point->transform().position(), rotation, &point->transform(), true);
    }
}

}  // namespace game
