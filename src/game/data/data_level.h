#pragma once
// The level record: which level the player plays next, and the counters that decide when a bonus
// level comes. It is kept in the settings store as one JSON text under "DataLevel":
//
//   {"level":1,"levelType":1,"levelCountToBonus":-1,"bonusStepInterstitialIndex":-1,
//    "bonusLevelIndex":0,"displayLevel":1,"isKeyCollected":false}
//
// (one line, exactly these keys in this order; the level type by its number).

#include <optional>
#include <string>
#include <string_view>

#include "game/data/types.h"

namespace game {

struct DataLevel {
    // Number of the level within its kind: tutorial number, normal level number or bonus number.
    int level = 1;
    LevelType levelType = LevelType::Tutorial;
    // Normal levels still to win before the next bonus level.
    int levelCountToBonus = -1;
    // Entry of the bonus interval list used after the latest bonus level.
    int bonusStepInterstitialIndex = -1;
    // Bonus levels reached so far.
    int bonusLevelIndex = 0;
    // The number the lobby shows ("LEVEL {0}"); one more on every advance, whatever the kind.
    int displayLevel = 1;
    bool isKeyCollected = false;

    bool operator==(const DataLevel&) const = default;

    // "level: 1, levelType: Tutorial, ..., isKeyCollected: False" (log lines).
    std::string ToString() const;
    // The stored JSON text.
    std::string ToJson() const;

    // Reads a stored text. A text that is not a JSON object, a field of the wrong kind, an unknown
    // level type or a tutorial or bonus number below 1 (never written by the game) spoil the
    // record: the result is empty and `problem` says why. Missing keys keep their defaults and
    // are named in `problem` while the record is still returned.
    static std::optional<DataLevel> FromJson(std::string_view text, std::string* problem = nullptr);
};

}  // namespace game
