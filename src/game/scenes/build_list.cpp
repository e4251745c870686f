/*
 * Lists the scenes as name and builder pairs, with Start at index 0 and the level scenes after it,
 * named from the level table.
 */
#include "game/scenes/build_list.h"

#include "game/scenes/level_scene.h"
#include "game/scenes/start_scene.h"

namespace game {

std::vector<engine::SceneManager::Entry> MakeBuildList() {
    std::vector<engine::SceneManager::Entry> list;
    list.push_back({"Start", [](engine::World& world) { BuildStartScene(world); }});
    const LevelTable& table = Levels();
    for (int scene = 1; scene < kBuildSceneCount; ++scene) {
        const LevelConfig& config = table.ForScene(scene);
        // Only the index is captured; the level's config is looked up again when the scene is
        // built.
        list.push_back({config.name, [scene](engine::World& world) {
                            const LevelTable& levels = Levels();
                            BuildLevelScene(world, levels.ForScene(scene), levels);
                        }});
    }
    return list;
}

}  // namespace game
