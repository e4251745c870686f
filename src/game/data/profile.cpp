/*
 * Changes the player's balances and folds finished matches into lifetime statistics. Profile works
 * through PlayerDataManager and raises events after storing, while ProfileHelper holds no state
 * and reads and writes the settings store directly. The recording methods are built from
 * ProfileHelper's own getters and setters, with sums that stop at the int limits. Level-ups
 * combine the stored score and level with a computed threshold.
 */
#include "game/data/profile.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/settings_store.h"
#include "game/data/saturating.h"

namespace game {

namespace {

using engine::Prefs;

constexpr std::string_view kPlayerName = "_PlayerName";
constexpr std::string_view kPlayerLevel = "_PlayerLevel";
// This key has no leading underscore, unlike its neighbours; adding one would lose the stored
// score.
constexpr std::string_view kAccumulatedScore = "AccumulatedScore";
constexpr std::string_view kBestScore = "_BestScore";
constexpr std::string_view kBestSurvivalTime = "_BestSurvivalTime";
constexpr std::string_view kCumulativeKills = "_CumulativeKills";
constexpr std::string_view kGamesPlayed = "_GamesPlayed";
constexpr std::string_view kTotalPlayTime = "_TotalPlayTime";

}  // namespace

// --- Profile --------------------------------------------------------------------------------

Profile::Profile(PlayerDataManager& playerData) : playerData_(playerData) {
    // An unset mask reads as 0, so -1 can only be a stored value. The manager is held by reference
    // and must outlive this object.
    if (playerData_.GetIdEquipSkin(TypeEquipment::MASK) == -1) playerData_.SetIdEquipSkin(TypeEquipment::MASK, 0);
}

int Profile::GetGold() const { return playerData_.GetGold(); }

void Profile::AddGold(int goldBonus, std::string_view /*analytic*/) {
    // The sum is stored before either event is raised, so a listener that reads the balance sees
    // the new amount.
    playerData_.SetGold(SaturatingAdd(goldBonus, playerData_.GetGold()));
    playerData_.actionUITop.Invoke(TypeItem::Coin);
    OnAddGold.Invoke();
}

int Profile::GetKey() const { return playerData_.GetKey(); }

void Profile::AddKey(int amount, std::string_view /*analytic*/) {
    // There is no floor at zero: spending 5 with 3 keys stored leaves -2.
    playerData_.SetKey(SaturatingAdd(amount, playerData_.GetKey()));
    if (amount == 1) playerData_.actionUITop.Invoke(TypeItem::Key);
}

int Profile::GetNumberPlay() const { return playerData_.GetNumberPlay(); }
void Profile::SetNumberPlay(int num) { playerData_.SetNumberPlay(num); }

// --- ProfileHelper --------------------------------------------------------------------------

std::string ProfileHelper::GetPlayerName() { return Prefs::GetString(kPlayerName, "YOU"); }
void ProfileHelper::SetPlayerName(std::string_view name) { Prefs::SetString(kPlayerName, name); }
int ProfileHelper::GetPlayerLevel() { return Prefs::GetInt(kPlayerLevel, 1); }
void ProfileHelper::SetPlayerLevel(int level) { Prefs::SetInt(kPlayerLevel, level); }
int ProfileHelper::GetAccumulatedScore() { return Prefs::GetInt(kAccumulatedScore, 0); }
void ProfileHelper::SetAccumulatedScore(int score) { Prefs::SetInt(kAccumulatedScore, score); }
int ProfileHelper::GetBestScore() { return Prefs::GetInt(kBestScore, 0); }
void ProfileHelper::SetBestScore(int score) { Prefs::SetInt(kBestScore, score); }
int ProfileHelper::GetBestSurvivalTime() { return Prefs::GetInt(kBestSurvivalTime, 0); }
void ProfileHelper::SetBestSurvivalTime(int interval) { Prefs::SetInt(kBestSurvivalTime, interval); }
int ProfileHelper::GetCumulativeKills() { return Prefs::GetInt(kCumulativeKills, 0); }
void ProfileHelper::SetCumulativeKills(int killed) { Prefs::SetInt(kCumulativeKills, killed); }
int ProfileHelper::GetGamesPlayed() { return Prefs::GetInt(kGamesPlayed, 0); }
void ProfileHelper::SetGamesPlayed(int games) { Prefs::SetInt(kGamesPlayed, games); }
int ProfileHelper::GetTotalPlayTime() { return Prefs::GetInt(kTotalPlayTime, 0); }
void ProfileHelper::SetTotalPlayTime(int time) { Prefs::SetInt(kTotalPlayTime, time); }

int ProfileHelper::GetLevelThreshold(int level) {
    // Every three levels multiply the threshold by ten. Level 5 gives a = 1 and b = 2, so 2^2 x
    // 5^1 = 20, and the threshold is 400000.
    const int a = level / 3;
    const int b = level % 3;
    // Single precision, as the level table was tuned with; exact for every level that fits.
    const float value = std::pow(2.0f, static_cast<float>(a + b - 1)) * std::pow(5.0f, static_cast<float>(a));
    // Bounding the float first keeps the conversion to 64 bits and the multiplication by 20000
    // within range.
    if (!(value < 1e12f)) return std::numeric_limits<int>::max();  // also infinity
    // The cast drops the fraction before scaling: level 0 gives 0.5, which becomes 0.
    const std::int64_t scaled = static_cast<std::int64_t>(value) * 20000;
    // Level 16 still fits with 2000000000; level 17 would need 4000000000 and gets the largest
    // int.
    return scaled > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(scaled);
}

void ProfileHelper::RecordBestScore(int matchScore) {
    if (GetBestScore() < matchScore) SetBestScore(matchScore);
}

void ProfileHelper::RecordKills(int matchKills) { SetCumulativeKills(SaturatingAdd(GetCumulativeKills(), matchKills)); }

void ProfileHelper::RecordPlayTime(int seconds) {
    SetTotalPlayTime(SaturatingAdd(GetTotalPlayTime(), seconds));
    // Compares this match's seconds, not the running total, with the best time.
    if (GetBestSurvivalTime() < seconds) SetBestSurvivalTime(seconds);
}

std::optional<int> ProfileHelper::AddScoreTowardsLevel(int matchScore) {
    // With 15000 stored at level 1, a match score of 50000 makes 65000. Subtracting 20000 and then
    // 40000 reaches level 3 with 5000 left, and 1 is returned.
    int total = SaturatingAdd(GetAccumulatedScore(), matchScore);
    int level = GetPlayerLevel();
    int threshold = GetLevelThreshold(level);
    std::optional<int> levelBefore;
    // Noted before the loop, which overwrites level.
    if (total > threshold) levelBefore = level;
    // Thresholds grow with the level (and stop at the largest int), so this ends.
    while (total > threshold) {
        level = SaturatingAdd(level, 1);
        SetPlayerLevel(level);
        total -= threshold;
        threshold = GetLevelThreshold(level);
    }
    // Written even without a level-up, since the match score must be kept either way.
    SetAccumulatedScore(total);
    return levelBefore;
}

}  // namespace game
