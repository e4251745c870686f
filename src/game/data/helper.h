#pragma once
// Shared constants (stored-key names, rewarded-ad placements, arena tags and layers, screen
// resource paths) and the small helpers many screens use: countdown texts, the random gold
// reward and the new-day test of the daily rewards.
//
// Date-times are local wall-clock times (std::chrono::local_seconds), read from the engine's calendar
// (engine/calendar.h, which tests and scripted runs set). The clock is also replaceable here so
// that tests can stand at any moment: Helper::SetClock([] { return someLocalTime; }).
// Stored date-time texts look like "2024-03-05 23:59:00" (FormatDateTime / ParseDateTime).

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

using LocalTime = std::chrono::local_seconds;

class Helper {
public:
    // Stored keys.
    static constexpr std::string_view DataLevel = "DataLevel";
    static constexpr std::string_view DataMaxLevelReached = "DataMaxLevelReached";
    static constexpr std::string_view DataTypeHat = "DataTypeHat";
    static constexpr std::string_view DataTypeSkin = "DataTypeSkin";
    static constexpr std::string_view DataTypePet = "DataTypePet";
    static constexpr std::string_view DataEquipHat = "DataEquipHat";
    static constexpr std::string_view DataEquipSkin = "DataEquipSkin";
    static constexpr std::string_view DataEquipPet = "DataEquipPet";
    static constexpr std::string_view DataNumberWatchVideo = "DataNumberWatchVideo";
    static constexpr std::string_view GOLD = "GOLD";
    static constexpr std::string_view KEY = "KEY";
    static constexpr std::string_view CurrentRewardEndGame = "CurrentRewardEndGame";
    static constexpr std::string_view ProcessReceiveEndGame = "ProcessReceiveEndGame";
    static constexpr std::string_view SoundSetting = "SoundSetting";
    static constexpr std::string_view MusicSetting = "MusicSetting";

    // Rewarded-ad placements.
    static constexpr std::string_view video_shop_pet = "video_shop_pet";
    static constexpr std::string_view video_shop_skin = "video_shop_skin";
    static constexpr std::string_view video_shop_hat = "video_shop_hat";
    static constexpr std::string_view video_shop_event = "video_shop_event";
    static constexpr std::string_view video_reward_end_game = "video_reward_end_game";
    static constexpr std::string_view video_reward_chest_key = "video_reward_chest_key";
    static constexpr std::string_view video_reward_lucky_wheel = "video_reward_lucky_wheel";
    static constexpr std::string_view video_reward_revive = "video_reward_revive";
    static constexpr std::string_view video_reward_x3_gold_end_game = "video_x3_gold_end_game";
    static constexpr std::string_view video_reward_choose_role = "video_reward_choose_role";
    static constexpr std::string_view video_reward_gift_box = "video_reward_gift_box";
    static constexpr std::string_view video_treasure_gamemode = "video_treasure_gamemode";
    static constexpr std::string_view video_pvp_gamemode = "video_pvp_gamemode";
    static constexpr std::string_view video_booster_start = "video_booster_start";
    static constexpr std::string_view video_booster_ingame = "video_booster_ingame";
    static constexpr std::string_view video_booster_upgrade = "video_booster_upgrade";

    // Physics layers of arena objects.
    static constexpr std::string_view LayerMass = "Mass";
    static constexpr std::string_view LayerBound = "Bound";

    // Tags by which a worm's head recognises what it touched.
    static constexpr std::string_view TagMass = "Mass";
    static constexpr std::string_view TagPlayer = "Player";
    static constexpr std::string_view TagHead = "Head";
    static constexpr std::string_view TagFood = "Food";
    static constexpr std::string_view TagBling = "bling";
    static constexpr std::string_view TagSpeed = "Speed";
    static constexpr std::string_view TagMagnet = "Magnet";
    static constexpr std::string_view TagZoom = "Zoom";
    static constexpr std::string_view TagBound = "Bound";
    static constexpr std::string_view TagX2 = "x2";
    static constexpr std::string_view TagCoin = "Coin";
    static constexpr std::string_view TagChest = "Chest";

    // Screens loaded by resource path.
    static constexpr std::string_view Path_Lucky_Wheel = "UI/LuckyWheel";
    static constexpr std::string_view Path_Shop_Skin = "UI/ShopCharacter";

    // "05:07", or "05M 07S" when isSpaceSpecial. Negative parts show as 00.
    static std::string FormatTime(int minute, int second, bool isSpaceSpecial);
    // "05:07", or "05H 07M" when isSpaceSpecial. Negative parts show as 00.
    static std::string FormatTimeIgnoreSecond(int hour, int minute, bool isSpaceSpecial);
    // A uniform random amount from 100 to 249.
    static int GetRandomGoldReward();
    // True when the text is empty or unreadable, or when today (local time) is a later calendar
    // day than the stored date. isUnbiasedTime has no effect.
    static bool CheckNewDay(std::string_view stringTimeCheck, bool isUnbiasedTime);

    // The local time now, from the clock.
    static LocalTime Now();
    // Replaces the clock; an empty function restores the system's local time.
    using Clock = std::function<LocalTime()>;
    static void SetClock(Clock clock);

    // The stored form of a date-time: "YYYY-MM-DD HH:MM:SS".
    static std::string FormatDateTime(LocalTime time);
    // Reads that form back; empty for anything else (including impossible dates).
    static std::optional<LocalTime> ParseDateTime(std::string_view text);
};

// A date-time as six integer fields, written as JSON
// {"day":5,"month":3,"year":2024,"second":0,"minute":59,"hour":23}.
struct SerializeDateTime {
    int day = 0;
    int month = 0;
    int year = 0;
    int second = 0;
    int minute = 0;
    int hour = 0;

    SerializeDateTime() = default;
    explicit SerializeDateTime(LocalTime dateTime);

    // The date-time of the fields; empty when they do not form one (damaged record).
    std::optional<LocalTime> ToDatetime() const;
    // The JSON text.
    std::string ToString() const;
    // Reads the JSON text; empty (with the reason in `problem`) when it is not an object of
    // integer fields. Missing fields stay 0.
    static std::optional<SerializeDateTime> FromJson(std::string_view text, std::string* problem = nullptr);

    bool operator==(const SerializeDateTime&) const = default;
};

}  // namespace game
