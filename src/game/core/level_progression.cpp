#include "game/core/level_progression.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/data/player_data_manager.h"
#include "game/data/saturating.h"

namespace game {

namespace {

// Used when the configured bonus interval list is empty.
const std::vector<int> kDefaultBonusSteps{5};

}  // namespace

LevelProgression::LevelProgression(PlayerDataManager& playerData, SceneCount sceneCount)
    : playerData_(playerData), sceneCount_(std::move(sceneCount)) {}

int LevelProgression::SceneCountInBuild() const {
    if (sceneCount_) return sceneCount_();
    if (engine::World* world = engine::World::CurrentOrNull()) return world->scenes().sceneCountInBuildSettings();
    return 0;
}

int LevelProgression::BonusScene(int bonusLevel) const {
    // The bonus scenes run from bonusStartIndex up to the next tutorial or normal scene (or the end
    // of the build). Bonus numbers beyond them go round again rather than into those scenes.
    int end = std::numeric_limits<int>::max();
    for (int start : {tutorialStartIndex, levelStartIndex})
        if (start > bonusStartIndex) end = std::min(end, start);
    if (end == std::numeric_limits<int>::max()) end = SceneCountInBuild();
    const std::int64_t count = static_cast<std::int64_t>(end) - bonusStartIndex;
    if (count < 1) return ClampToInt(static_cast<std::int64_t>(bonusStartIndex) + bonusLevel - 1);
    std::int64_t offset = (static_cast<std::int64_t>(bonusLevel) - 1) % count;
    if (offset < 0) offset += count;
    return ClampToInt(bonusStartIndex + offset);
}

void LevelProgression::ResetUnknownType(DataLevel& dataLevel) {
    engine::Log::Error("Level record has unknown level type " + std::to_string(static_cast<int>(dataLevel.levelType)) +
                       "; starting from a new level record");
    dataLevel = DataLevel{};
    playerData_.SetDataLevel(dataLevel);
}

int LevelProgression::GetCurrentLevelBuildIndex(DataLevel& dataLevel) {
    // Skipping a switched-off tutorial or bonus level (or a finished tutorial) moves the record on
    // towards a normal level, so this turns only a few times.
    while (dataLevel.levelType != LevelType::NormalLevel) {
        switch (dataLevel.levelType) {
            case LevelType::Tutorial:
                if (tutorialStartIndex >= 1) {
                    if (dataLevel.level < 1) {
                        engine::Log::Warning("Tutorial number " + std::to_string(dataLevel.level) +
                                             " is below 1; playing tutorial 1");
                        dataLevel.level = 1;
                    }
                    const std::int64_t scene = static_cast<std::int64_t>(tutorialStartIndex) + dataLevel.level - 1;
                    if (scene < levelStartIndex) return ClampToInt(scene);
                    // A tutorial number past the tutorial scenes (kept from a build with a longer
                    // tutorial): the tutorial is over, move on as after its last level.
                }
                IncreaseLevel(dataLevel);
                break;
            case LevelType::Bonus:
                if (bonusStartIndex >= 1) return BonusScene(dataLevel.level);
                IncreaseLevel(dataLevel);
                break;
            default: ResetUnknownType(dataLevel); break;
        }
    }

    const int count = SceneCountInBuild();
    std::int64_t index = static_cast<std::int64_t>(dataLevel.level) + levelStartIndex - 1;
    if (index >= count && count > levelStartIndex) {
        // The record names a level this build does not have (a build with fewer levels than the
        // one that stored it): carry on with the next level the build does have.
        engine::Log::Warning("Normal level " + std::to_string(dataLevel.level) + " is not in the build (" +
                             std::to_string(count) + " scenes); choosing another");
        dataLevel.level = GetNextNormalLevel();
        playerData_.SetDataLevel(dataLevel);
        index = static_cast<std::int64_t>(dataLevel.level) + levelStartIndex - 1;
    }
    if (index > 0) return ClampToInt(index);
    if (count > 1) return 1;
    engine::Log::Error("There are no level scenes!");
    return -1;
}

void LevelProgression::IncreaseLevel(DataLevel& dataLevel) {
    switch (dataLevel.levelType) {
        case LevelType::NormalLevel:
            dataLevel.levelCountToBonus = SaturatingAdd(dataLevel.levelCountToBonus, -1);
            if (dataLevel.levelCountToBonus > 0) {
                dataLevel.level = GetNextNormalLevel();
            } else {
                dataLevel.bonusLevelIndex = SaturatingAdd(dataLevel.bonusLevelIndex, 1);
                dataLevel.level = dataLevel.bonusLevelIndex;
                dataLevel.levelType = LevelType::Bonus;
            }
            break;
        case LevelType::Tutorial: {
            const std::int64_t scene = static_cast<std::int64_t>(tutorialStartIndex) + dataLevel.level - 1;
            // At or past the last tutorial scene (the one before the first normal level).
            if (tutorialStartIndex <= 0 || scene + 1 >= levelStartIndex) {
                dataLevel.level = 1;
                dataLevel.levelType = LevelType::NormalLevel;
            } else {
                dataLevel.level = std::max(1, dataLevel.level + 1);
            }
            break;
        }
        case LevelType::Bonus: {
            const std::vector<int>* steps = &bonusStepInterstitial;
            if (steps->empty()) {
                engine::Log::Error("The bonus interval list is empty; using " + std::to_string(kDefaultBonusSteps[0]));
                steps = &kDefaultBonusSteps;
            }
            const int lastStep = static_cast<int>(steps->size()) - 1;
            dataLevel.bonusStepInterstitialIndex =
                std::clamp(SaturatingAdd(dataLevel.bonusStepInterstitialIndex, 1), 0, lastStep);
            dataLevel.levelCountToBonus = (*steps)[static_cast<std::size_t>(dataLevel.bonusStepInterstitialIndex)];
            dataLevel.level = GetNextNormalLevel();
            dataLevel.levelType = LevelType::NormalLevel;
            break;
        }
        default: ResetUnknownType(dataLevel); return;
    }
    dataLevel.isKeyCollected = false;
    dataLevel.displayLevel = SaturatingAdd(dataLevel.displayLevel, 1);
    playerData_.SetDataLevel(dataLevel);
}

int LevelProgression::GetNextNormalLevel() {
    const int maxReached = playerData_.GetMaxLevelReached();
    const int count = SceneCountInBuild();
    const int last = count - levelStartIndex;  // number of normal levels
    // Linear up to the last normal level: the level after the highest one reached.
    if (static_cast<std::int64_t>(maxReached) + 1 <= last) return maxReached + 1;
    if (last <= 0) {
        engine::Log::Error("The build has no normal level scenes (" + std::to_string(count) + " scenes, first level " +
                           std::to_string(levelStartIndex) + ")");
        return -1;
    }
    loopLevelMin = std::clamp(loopLevelMin, 1, last);
    if (loopLevels.empty())
        for (int n = loopLevelMin; n <= last; ++n) loopLevels.push_back(n);
    const int pick = engine::Random::Range(0, static_cast<int>(loopLevels.size()));
    const int level = loopLevels[static_cast<std::size_t>(pick)];
    loopLevels.erase(loopLevels.begin() + pick);
    return level;
}

}  // namespace game
