#pragma once
// The summary a scripted run writes at its end (`wriggle --report FILE`): the game state, the
// last match's result, the level record, the loaded scenes, the screens shown, the player's
// statistics and every stored key with its value.
//
//   {
//     "gameState": "LOBBY", "levelResult": "NotDecided", "level": 1, "currentGameMode": "Endless",
//     "playTimes": 2, "frames": 240, "scenes": ["Start", "Tutorial"],
//     "shownScreens": ["CoinFront"],
//     "statistics": { "gold": 0, "keys": 0, "plays": 0, "playerLevel": 1, "bestScore": 0, ... },
//     "stored": { "DataLevel": "{...}", "GOLD": 0, ... },
//     "script": { "steps": 9, "stepsRun": 9, "malformedLines": 0, "timedOutWaits": 0, "failedSteps": 0 }
//   }

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game::scripting {

class ScriptRunner;

// `runner` may be null (a run without a script).
nlohmann::json BuildRunReport(engine::World& world, const ScriptRunner* runner, std::uint64_t frames);
// Writes the report as indented JSON; false (after a log line) when the file cannot be written.
bool WriteRunReport(const nlohmann::json& report, const std::filesystem::path& file);

}  // namespace game::scripting
