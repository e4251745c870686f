/*
 * Converts the level record to a log line and to and from its stored JSON text. ToJson and
 * FromJson must agree on key names and on the level type being a number; a field added to one
 * belongs in the other. FromJson fills a local record and returns it only after all checks pass,
 * so a caller never sees a half-read one.
 */
#include "game/data/data_level.h"

#include <nlohmann/json.hpp>

#include "game/data/json_fields.h"

namespace game {

namespace {

// Guards the cast in FromJson, so that a stored number becomes a LevelType only if it is one of
// these three members.
bool IsLevelType(int value) {
    return value == static_cast<int>(LevelType::Bonus) || value == static_cast<int>(LevelType::Tutorial) ||
           value == static_cast<int>(LevelType::NormalLevel);
}

}  // namespace

std::string DataLevel::ToString() const {
    // A level type without a name is printed as its number, so the log line still shows what was
    // held.
    std::string type(game::ToString(levelType));
    if (type.empty()) type = std::to_string(static_cast<int>(levelType));
    return "level: " + std::to_string(level) + ", levelType: " + type +
           ", levelCountToBonus: " + std::to_string(levelCountToBonus) +
           ", bonusStepInterstitialIndex: " + std::to_string(bonusStepInterstitialIndex) +
           ", bonusLevelIndex: " + std::to_string(bonusLevelIndex) + ", displayLevel: " + std::to_string(displayLevel) +
           ", isKeyCollected: " + (isKeyCollected ? "True" : "False");
}

std::string DataLevel::ToJson() const {
    // The ordered variant keeps the keys in the order they are inserted; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    j["level"] = level;
    j["levelType"] = static_cast<int>(levelType);
    j["levelCountToBonus"] = levelCountToBonus;
    j["bonusStepInterstitialIndex"] = bonusStepInterstitialIndex;
    j["bonusLevelIndex"] = bonusLevelIndex;
    j["displayLevel"] = displayLevel;
    j["isKeyCollected"] = isKeyCollected;
    return j.dump();
}

std::optional<DataLevel> DataLevel::FromJson(std::string_view text, std::string* problem) {
    using json_fields::Field;
    auto fail = [&](std::string why) -> std::optional<DataLevel> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (problem) problem->clear();

    std::string why;
    const std::optional<nlohmann::json> parsed = json_fields::ParseObject(text, why);
    if (!parsed) return fail(why);
    const nlohmann::json& j = *parsed;

    DataLevel d;
    // The type is read as an int so that it can be checked before it becomes an enum. Starting
    // from the default lets a record without the key pass that check.
    int type = static_cast<int>(d.levelType);
    std::string missing;
    struct IntField {
        const char* key;
        int* target;
    };
    const IntField ints[] = {
        {"level", &d.level},
        {"levelType", &type},
        {"levelCountToBonus", &d.levelCountToBonus},
        {"bonusStepInterstitialIndex", &d.bonusStepInterstitialIndex},
        {"bonusLevelIndex", &d.bonusLevelIndex},
        {"displayLevel", &d.displayLevel},
    };
    // The first bad field ends the reading, while missing ones are gathered so that one message
    // can name them all.
    for (const IntField& f : ints) {
        const Field r = json_fields::ReadInt(j, f.key, *f.target);
        if (r == Field::Bad) return fail(std::string("\"") + f.key + "\" is not a 32-bit integer");
        if (r == Field::Missing) missing += std::string(missing.empty() ? "" : ", ") + f.key;
    }
    const Field key = json_fields::ReadBool(j, "isKeyCollected", d.isKeyCollected);
    if (key == Field::Bad) return fail("\"isKeyCollected\" is not a boolean");
    if (key == Field::Missing) missing += std::string(missing.empty() ? "" : ", ") + "isKeyCollected";

    if (!IsLevelType(type)) return fail("unknown level type " + std::to_string(type));
    d.levelType = static_cast<LevelType>(type);
    // Normal levels are exempt: a tutorial or bonus number 0 is refused, a normal level 0 is
    // accepted. A missing number has its default of 1 and passes.
    if (d.levelType != LevelType::NormalLevel && d.level < 1)
        return fail(std::string(game::ToString(d.levelType)) + " number " + std::to_string(d.level) + " is below 1");

    // A filled `problem` alone does not mean failure; the optional decides. For {"level":4} the
    // result is tutorial 4, with the six other keys named as missing.
    if (problem && !missing.empty()) *problem = "missing " + missing;
    return d;
}

}  // namespace game
