#pragma once
// UtilSpawner: the power-up items (tags "Speed", "Magnet", "x2", "Zoom"), one per 300 frames
// ahead of the player while fewer than utilCountBound are live. One per level (SharedInstance).

#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "game/arena/arena_spawner.h"

namespace game {

class UtilSpawner : public ArenaSpawner<UtilSpawner> {
public:
    static constexpr std::string_view kName = "UtilSpawner";
    static constexpr int kSpawnFrames = 300;
    static constexpr float kClearRadius = 0.8f;
    static constexpr int kTries = 8;

    // One template per kind; a spawn picks one uniformly.
    std::vector<std::string> utilPfbs;
    int utilCountBound = 5;
    int utilCount = 0;

    UtilSpawner();

    void Update() override;
    void OnDestroy() override;

    // ItemSpawner (the item keeps its template's scorePrice).
    void Spawn() override;
    engine::GameObject* Spawn(engine::Vec3 pos, int scorePrice, int sortLayer) override;
    void Despawn(engine::GameObject* util) override;
};

}  // namespace game
