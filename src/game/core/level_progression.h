#pragma once
// Which level scene comes next. The game is a run of levels, each a scene of the build list:
// the tutorial first, then normal levels, with a bonus level after every few normal wins. Once
// the last normal level has been reached, normal levels are drawn at random, without repetition,
// from a loop range.
//
// The game manager holds one LevelProgression (its settings come from the start scene), turns the
// level record into a scene index with GetCurrentLevelBuildIndex when it loads a level, and calls
// IncreaseLevel after a won match. Every advance saves the record at once.
//
// Build layout: scene 0 is the start scene; bonus level n is scene bonusStartIndex + n - 1
// (counted round the bonus scenes, which run up to the next tutorial or normal scene); tutorial
// level n is scene tutorialStartIndex + n - 1; normal level n is scene levelStartIndex + n - 1,
// up to the last scene of the build.

#include <functional>
#include <vector>

#include "game/data/data_level.h"

namespace game {

class PlayerDataManager;

class LevelProgression {
public:
    // Number of scenes in the build; by default that of engine::World::Current().
    using SceneCount = std::function<int()>;

    explicit LevelProgression(PlayerDataManager& playerData, SceneCount sceneCount = {});

    // Normal levels to win between bonus levels: entry k applies after the (k+1)-th bonus level,
    // the last entry to all later ones.
    std::vector<int> bonusStepInterstitial{5};
    // Scene of bonus level 1; 0 or less switches bonus levels off.
    int bonusStartIndex = 1;
    // Scene of tutorial level 1; 0 or less switches the tutorial off.
    int tutorialStartIndex = 3;
    // Scene of normal level 1; the tutorial ends just before it.
    int levelStartIndex = 4;
    // Lowest normal level of the loop range used once the last normal level was reached.
    int loopLevelMin = 5;
    // What is left of the loop range in this run (not persisted).
    std::vector<int> loopLevels;

    // The scene index of the record's level, or -1 when the build has no level scene. A switched
    // off tutorial or bonus level is skipped on the way (advancing and saving the record).
    int GetCurrentLevelBuildIndex(DataLevel& dataLevel);
    // Advances the record past the level just won and saves it.
    void IncreaseLevel(DataLevel& dataLevel);
    // The normal level after the highest one reached; past the last normal level a random one of
    // the loop range. -1 when the build has no normal level.
    int GetNextNormalLevel();

    int SceneCountInBuild() const;

private:
    int BonusScene(int bonusLevel) const;
    void ResetUnknownType(DataLevel& dataLevel);

    PlayerDataManager& playerData_;
    SceneCount sceneCount_;
};

}  // namespace game
