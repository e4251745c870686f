/*
 * Keeps player progress under named keys in the settings store, supplying defaults when a value is
 * read instead of writing them beforehand. Values that exist per item, booster or level use keys
 * assembled from a prefix and a type name or number, so a getter and its setter must assemble them
 * alike. The level record works differently: its JSON text is parsed once into dataLevel_, handed
 * out by reference, and written back only by SetDataLevel, which also updates the highest level
 * reached.
 */
#include "game/data/player_data_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/data/helper.h"

namespace game {

namespace {

using engine::Prefs;

// Keys of this store that the shared constants do not name.
constexpr std::string_view kNumberWatchDailyVideo = "NumberWatchDailyVideo";
// These texts are the names under which values are already stored. Changing one makes existing
// players fall back to the default for that value.
constexpr std::string_view kFreeSpin = "FreeSpin";
constexpr std::string_view kNumberWatchVideoSpin = "NumberWatchVideoSpin";
// The text has no "Login", although the accessors using it are called GetTimeLoginSpinFreeWheel
// and SetTimeLoginSpinFreeWheel.
constexpr std::string_view kTimeSpinFreeWheel = "TimeSpinFreeWheel";
constexpr std::string_view kTimeLoginSpinVideo = "TimeLoginSpinVideo";
constexpr std::string_view kTimeLoginOpenGift = "TimeLoginOpenGift";
constexpr std::string_view kVibration = "Vibration";
constexpr std::string_view kNumberPlay = "NumberPlay";
constexpr std::string_view kQuestLevel = "QuestLevel";
constexpr std::string_view kBackground = "Background";
constexpr std::string_view kFood = "Food";
// This prefix, kBoosterStartgame and kClaimReward are not complete keys; NumberKey appends the
// booster type or level.
constexpr std::string_view kBoosterLevel = "BoosterLevel";
constexpr std::string_view kBoosterStartgame = "BoosterStartgame";
constexpr std::string_view kEggLevel = "EggLevel";
constexpr std::string_view kSaveCoin = "SaveCoin";
constexpr std::string_view kClaimReward = "ClaimReward";

// Joins without a separator: "ClaimReward" and 12 give "ClaimReward12".
std::string NumberKey(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

}  // namespace

std::string EquipmentKey(std::string_view prefix, TypeEquipment type) {
    std::string name(ToString(type));
    // A value outside the enumeration is appended by its number.
    if (name.empty()) name = std::to_string(static_cast<int>(type));
    return std::string(prefix) + name;
}

// Names one value per item, such as ownership or videos watched. The overload without an id names
// one value per type, such as the equipped item.
std::string EquipmentKey(std::string_view prefix, TypeEquipment type, int id) {
    return EquipmentKey(prefix, type) + std::to_string(id);
}

// Run this before GetNumberWatchDailyVideo is relied on, since that getter's default comes from
// the lucky-wheel table. Calling it again replaces all three tables.
void PlayerDataManager::LoadDataAssets() {
    DataRewardEndGame = LoadDataRewardEndGame();
    DataLuckyWheel = LoadDataLuckyWheel();
    DataShopSkin = LoadDataShopSkin();
}

// --- level record ---------------------------------------------------------------------------

DataLevel& PlayerDataManager::GetDataLevel() {
    // Callers may edit the returned record, but the edits stay in memory until SetDataLevel stores
    // them. The reference remains valid as long as the manager lives, because the optional is
    // never emptied once filled.
    if (dataLevel_) return *dataLevel_;
    const std::string text = Prefs::GetString(Helper::DataLevel);
    if (text.empty()) {
        // The new record is only cached; the store keeps its empty text until SetDataLevel runs.
        dataLevel_.emplace();
        return *dataLevel_;
    }
    std::string problem;
    // Parsing can succeed and still report a problem. Such a record is kept with defaults in the
    // affected fields, and only an empty result discards it.
    if (std::optional<DataLevel> parsed = DataLevel::FromJson(text, &problem)) {
        if (!problem.empty())
            engine::Log::Warning("Stored \"DataLevel\" is incomplete (" + problem + "); those fields take defaults");
        dataLevel_ = *parsed;
    } else {
        // The damaged text stays in the store until the next SetDataLevel overwrites it. Caching
        // the replacement below means later calls return early and do not log again.
        engine::Log::Error("Stored \"DataLevel\" is damaged (" + problem + "); starting from a new level record");
        dataLevel_.emplace();
    }
    return *dataLevel_;
}

void PlayerDataManager::SetDataLevel(const DataLevel& dataLevel) {
    // Callers can pass back the very reference GetDataLevel gave them. Comparing addresses skips
    // copying the record onto itself; any other record is copied into the cache.
    if (!dataLevel_ || &*dataLevel_ != &dataLevel) dataLevel_ = dataLevel;
    Prefs::SetString(Helper::DataLevel, dataLevel_->ToJson());
    SetMaxLevelReached(dataLevel_->level);
}

int PlayerDataManager::GetMaxLevelReached() const { return Prefs::GetInt(Helper::DataMaxLevelReached, 1); }

void PlayerDataManager::SetMaxLevelReached(int currentLevel) {
    // The maximum never falls: with 7 stored, replaying level 3 writes 7 again. With nothing
    // stored, the getter's default of 1 is the floor.
    Prefs::SetInt(Helper::DataMaxLevelReached, std::max(GetMaxLevelReached(), currentLevel));
}

// --- wardrobe -------------------------------------------------------------------------------

bool PlayerDataManager::GetUnlockSkin(TypeEquipment type, int id) const {
    // Answered without reading the store, so these items need no entry. Flag 1 is included because
    // GetIdEquipSkin equips it by default.
    if (id == 0 || (type == TypeEquipment::FLAG && id == 1)) return true;
    return Prefs::GetInt(EquipmentKey(Helper::DataTypeSkin, type, id), 0) != 0;
}

// Writes only 1; no method here takes an item back.
void PlayerDataManager::SetUnlockSkin(TypeEquipment type, int id) {
    Prefs::SetInt(EquipmentKey(Helper::DataTypeSkin, type, id), 1);
}

int PlayerDataManager::GetIdEquipSkin(TypeEquipment type) const {
    // The id comes back as stored, with no check that the item is owned or exists. That is why
    // Profile's constructor can find and repair a mask id of -1.
    return Prefs::GetInt(EquipmentKey(Helper::DataEquipSkin, type), type == TypeEquipment::FLAG ? 1 : 0);
}

void PlayerDataManager::SetIdEquipSkin(TypeEquipment type, int id) {
    Prefs::SetInt(EquipmentKey(Helper::DataEquipSkin, type), id);
}

int PlayerDataManager::GetNumberWatchVideoSkin(TypeEquipment type, int id) const {
    return Prefs::GetInt(EquipmentKey(Helper::DataNumberWatchVideo, type, id), 0);
}

void PlayerDataManager::SetNumberWatchVideoSkin(TypeEquipment type, int id, int number) {
    Prefs::SetInt(EquipmentKey(Helper::DataNumberWatchVideo, type, id), number);
}

// --- balances -------------------------------------------------------------------------------

int PlayerDataManager::GetGold() const { return Prefs::GetInt(Helper::GOLD, 0); }
// Replaces the whole balance, whatever its sign, and does not raise actionUITop. A direct call
// therefore leaves the top bar showing the old amount.
void PlayerDataManager::SetGold(int count) { Prefs::SetInt(Helper::GOLD, count); }
int PlayerDataManager::GetKey() const { return Prefs::GetInt(Helper::KEY, 0); }
void PlayerDataManager::SetKey(int count) { Prefs::SetInt(Helper::KEY, count); }

// --- reward track ---------------------------------------------------------------------------

int PlayerDataManager::GetCurrentIndexRewardEndGame() const { return Prefs::GetInt(Helper::CurrentRewardEndGame, 0); }
// The index is not compared with the length of the reward table, so callers must keep it in range.
void PlayerDataManager::SetCurrentIndexRewardEndGame(int index) { Prefs::SetInt(Helper::CurrentRewardEndGame, index); }
int PlayerDataManager::GetProcessReceiveRewardEndGame() const {
    return Prefs::GetInt(Helper::ProcessReceiveEndGame, 0);
}
void PlayerDataManager::SetProcessReceiveRewardEndGame(int number) {
    Prefs::SetInt(Helper::ProcessReceiveEndGame, number);
}

// --- lucky wheel and gift -------------------------------------------------------------------

int PlayerDataManager::GetNumberWatchDailyVideo() const {
    // The table's number applies only while the key is absent. Once SetNumberWatchDailyVideo has
    // run, the stored count wins, even if it is 0.
    return Prefs::GetInt(kNumberWatchDailyVideo, DataLuckyWheel.NumberSpinDaily);
}
void PlayerDataManager::SetNumberWatchDailyVideo(int number) { Prefs::SetInt(kNumberWatchDailyVideo, number); }
// A player with no entry starts with a free spin. Any positive number counts as free here, unlike
// the settings switches, which require exactly 1.
bool PlayerDataManager::GetFreeSpin() const { return Prefs::GetInt(kFreeSpin, 1) > 0; }
void PlayerDataManager::SetFreeSpin(bool isFree) { Prefs::SetInt(kFreeSpin, isFree ? 1 : 0); }
int PlayerDataManager::GetNumberWatchVideoSpin() const { return Prefs::GetInt(kNumberWatchVideoSpin, 0); }
void PlayerDataManager::SetNumberWatchVideoSpin(int count) { Prefs::SetInt(kNumberWatchVideoSpin, count); }
std::string PlayerDataManager::GetTimeLoginSpinFreeWheel() const { return Prefs::GetString(kTimeSpinFreeWheel); }
// The time texts are stored without checking their form. Helper::CheckNewDay would treat an empty
// or malformed one as a new day.
void PlayerDataManager::SetTimeLoginSpinFreeWheel(const std::string& time) {
    Prefs::SetString(kTimeSpinFreeWheel, time);
}
std::string PlayerDataManager::GetTimeLoginSpinVideo() const { return Prefs::GetString(kTimeLoginSpinVideo); }
void PlayerDataManager::SetTimeLoginSpinVideo(const std::string& time) { Prefs::SetString(kTimeLoginSpinVideo, time); }
std::string PlayerDataManager::GetTimeLoginOpenGift() const { return Prefs::GetString(kTimeLoginOpenGift); }
void PlayerDataManager::SetTimeLoginOpenGift(const std::string& time) { Prefs::SetString(kTimeLoginOpenGift, time); }

// --- settings -------------------------------------------------------------------------------

bool PlayerDataManager::GetSoundSetting() const { return Prefs::GetInt(Helper::SoundSetting, 1) == 1; }
// Sound, music and vibration are all stored as 1 or 0 and are on when absent. Any stored number
// other than 1 reads as off.
void PlayerDataManager::SetSoundSetting(bool isOn) { Prefs::SetInt(Helper::SoundSetting, isOn ? 1 : 0); }
bool PlayerDataManager::GetMusicSetting() const { return Prefs::GetInt(Helper::MusicSetting, 1) == 1; }
void PlayerDataManager::SetMusicSetting(bool isOn) { Prefs::SetInt(Helper::MusicSetting, isOn ? 1 : 0); }
bool PlayerDataManager::GetVibrationSetting() const { return Prefs::GetInt(kVibration, 1) == 1; }
void PlayerDataManager::SetVibrationSettings(bool vibrate) { Prefs::SetInt(kVibration, vibrate ? 1 : 0); }

// --- counters and choices -------------------------------------------------------------------

int PlayerDataManager::GetNumberPlay() const { return Prefs::GetInt(kNumberPlay, 0); }
void PlayerDataManager::SetNumberPlay(int num) { Prefs::SetInt(kNumberPlay, num); }
int PlayerDataManager::GetQuestLevel() const {
    const int stored = Prefs::GetInt(kQuestLevel, 0);
    // A stored 250000 is used as 100000 and a stored -5 as 0. The store itself is left unchanged,
    // so the clamp is needed on every read.
    const int level = std::clamp(stored, 0, kMaxQuestLevel);
    // Shared by all calls in the process, so a frequently called getter logs once, and a different
    // bad value later stays silent.
    static bool warned = false;
    if (level != stored && !warned) {
        warned = true;
        engine::Log::Warning("Stored quest level " + std::to_string(stored) + " is outside 0.." +
                             std::to_string(kMaxQuestLevel) + "; quests use " + std::to_string(level));
    }
    return level;
}
// Clamping here as well means a value written through this setter never triggers the getter's
// warning.
void PlayerDataManager::SetQuestLevel(int level) { Prefs::SetInt(kQuestLevel, std::clamp(level, 0, kMaxQuestLevel)); }
int PlayerDataManager::GetBackground() const { return Prefs::GetInt(kBackground, 8); }
void PlayerDataManager::SetBackground(int index) { Prefs::SetInt(kBackground, index); }
int PlayerDataManager::GetFood() const { return Prefs::GetInt(kFood, 3); }
void PlayerDataManager::SetFood(int index) { Prefs::SetInt(kFood, index); }
// Each type number has its own entry, and a booster never upgraded reads as level 0. The type is
// not validated; an unknown number simply names another key.
int PlayerDataManager::GetBoosterLevel(int type) const { return Prefs::GetInt(NumberKey(kBoosterLevel, type), 0); }
void PlayerDataManager::SetBoosterLevel(int type, int level) { Prefs::SetInt(NumberKey(kBoosterLevel, type), level); }
int PlayerDataManager::GetBoosterStartGame(int type) const {
    return Prefs::GetInt(NumberKey(kBoosterStartgame, type), 0);
}
void PlayerDataManager::SetBoosterStartGame(int type, int number) {
    Prefs::SetInt(NumberKey(kBoosterStartgame, type), number);
}
// Counts from 1 when nothing is stored, whereas booster levels count from 0.
int PlayerDataManager::GetEggLevel() const { return Prefs::GetInt(kEggLevel, 1); }
void PlayerDataManager::SetEggLevel(int level) { Prefs::SetInt(kEggLevel, level); }
int PlayerDataManager::GetSaveCoin() const { return Prefs::GetInt(kSaveCoin, 0); }
void PlayerDataManager::SetSaveCoin(int coin) { Prefs::SetInt(kSaveCoin, coin); }
bool PlayerDataManager::IsClaimLevelReward(int level) const {
    return Prefs::GetInt(NumberKey(kClaimReward, level), 0) == 1;
}
// Only marks the level as claimed; handing out the reward is the caller's task. Repeating the call
// writes the same 1, so callers should ask IsClaimLevelReward first to avoid paying twice.
void PlayerDataManager::ClaimReward(int level) { Prefs::SetInt(NumberKey(kClaimReward, level), 1); }

}  // namespace game
