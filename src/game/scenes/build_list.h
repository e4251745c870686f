#pragma once
// The game's scenes in build order:
//
//   0        Start     the start scene (game manager, screens, camera, background, joystick)
//   1, 2     Bonus1-2  bonus levels
//   3        Tutorial  the tutorial level
//   4 - 13   Level1-10 normal levels, larger and busier as they go
//
// The level progression settings of the start scene's GameManager (bonus start 1, tutorial
// start 3, level start 4, loop minimum 5, bonus steps [5]) rely on this order.

#include <vector>

#include "engine/scene.h"

namespace game {

inline constexpr int kStartScene = 0;
inline constexpr int kBuildSceneCount = 14;

std::vector<engine::SceneManager::Entry> MakeBuildList();

}  // namespace game
