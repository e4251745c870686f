#pragma once
// The level scenes: each holds one LevelManager with its arena size and the four mode templates,
// the arena's bound walls (tag and layer "Bound"), the lobby decoration object "LobbyManager",
// and a LevelLayout with what the designer tuned for the level (bots, obstacle sites).
//
// The numbers come from assets/data/levels.json, one entry per level scene:
//
//   { "timeLimitSeconds": { "Time": 120, "Treasure": 120 }, "boundThickness": 3.0,
//     "levels": [ { "scene": 4, "name": "Level1", "mapSize": 48.62, "botCount": 6,
//                   "obstacleSites": [[12.5, -3.0], ...] }, ... ] }
//
// A missing or malformed file, or a damaged entry, is logged once and the built-in defaults
// are used for what could not be read. Map sizes are kept inside 16..320 (the arena must stay
// well inside the ±200 square where hidden bodies are parked); sites outside the arena are
// dropped.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/game_object.h"
#include "engine/math.h"
#include "game/data/types.h"

namespace engine {
class World;
}

namespace game {

class LevelManager;

struct LevelConfig {
    int scene = 0;
    std::string name;
    LevelType type = LevelType::NormalLevel;
    float mapSize = 48.62f;
    int botCount = 6;
    std::vector<engine::Vec2> obstacleSites;
};

struct LevelTable {
    float boundThickness = 3.0f;
    int timeLimitTime = 120;          // seconds of a Time match
    int timeLimitTreasure = 120;      // seconds of a Treasure match
    std::vector<LevelConfig> levels;  // by scene index 1..13 (entry i is scene i + 1)

    // The entry of a scene index (the defaults of a normal level when there is none).
    const LevelConfig& ForScene(int scene) const;
};

inline constexpr float kMinMapSize = 16.0f;
inline constexpr float kMaxMapSize = 320.0f;
// Scene indices of the build list.
inline constexpr int kFirstBonusScene = 1;
inline constexpr int kBonusSceneCount = 2;
inline constexpr int kTutorialScene = 3;
inline constexpr int kFirstNormalScene = 4;
inline constexpr int kNormalSceneCount = 10;
inline constexpr int kLevelSceneCount = 13;  // scenes 1..13

// The built-in table (what the game plays when levels.json cannot be read).
LevelTable DefaultLevelTable();
// Reads a table from parsed JSON over the defaults; logs what it could not use.
LevelTable ParseLevelTable(const nlohmann::json& document);
// assets/data/levels.json, read once per process and kept.
const LevelTable& Levels();

// What a level scene was tuned with; on the LevelManager's object.
class LevelLayout : public engine::Component {
public:
    LevelConfig config;
    float boundThickness = 3.0f;
    int timeLimitTime = 120;
    int timeLimitTreasure = 120;
};

class WormManager;

// The lobby decoration of a level: a worm (`cascader`) that idles in a slow loop behind the lobby
// screens. Its object is hidden while a match runs, which stops it.
class LobbyManager : public engine::Component {
public:
    void Start() override;
    void Update() override;
    // One step of the loop (steer, move, pull the body along).
    void Swim();

    engine::Handle<WormManager> cascader;
    // Centre and radius of the loop it swims, and its turn rate (degrees per second). The loop
    // keeps to the open floor of the lobby: under the level title and its keys, above the Play
    // button and left of the side buttons (seen through the lobby camera).
    engine::Vec2 loopCentre{-0.85f, -1.55f};
    float loopRadius = 3.8f;
    float turnRate = 45.0f;
    // Segments it shows (about three quarters of the loop).
    int length = 26;
    // Steps swum at once when it appears, so it is already laid out along its loop.
    int prerollSteps = 480;

private:
    bool spawned_ = false;
};

// Builds the level scene of `config` into the world (used as a build list entry).
LevelManager* BuildLevelScene(engine::World& world, const LevelConfig& config, const LevelTable& table);

}  // namespace game
