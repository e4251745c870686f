#pragma once
// UtilSpawner: the power-up items (tags "Speed", "Magnet", "x2", "Zoom"), one per 300 frames
// ahead of the player while fewer than utilCountBound are live. One per level (SharedInstance).

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/services.h"
#include "game/arena/item_spawner.h"

namespace game {

class UtilSpawner : public engine::Component, public ItemSpawner {
public:
    static constexpr int kSpawnFrames = 300;
    static constexpr float kClearRadius = 0.8f;
    static constexpr int kTries = 8;

    static UtilSpawner* SharedInstance() { return engine::CurrentService<UtilSpawner>(); }

    // One template per kind; a spawn picks one uniformly.
    std::vector<std::string> utilPfbs;
    int utilCountBound = 5;
    int utilCount = 0;
    engine::Handle<engine::GameObject> playerHead;
    bool autoSpawn = false;

    UtilSpawner();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ItemSpawner (the item keeps its template's scorePrice).
    void Spawn() override;
    engine::GameObject* Spawn(engine::Vec3 pos, int scorePrice, int sortLayer) override;
    void Despawn(engine::GameObject* util) override;
    engine::Transform* PlayerHead() override;

private:
    bool isShared_ = false;  // a duplicate that removes itself leaves the items alone
};

}  // namespace game
