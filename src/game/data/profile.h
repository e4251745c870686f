#pragma once
// The player's balances and lifetime statistics.
//
// Profile: every gain or spending of coins and keys goes through AddGold / AddKey with a label
// naming the source ("Treasure_mode", "shop_skin"), so that the top bar (PlayerDataManager's
// actionUITop) and the upgrade panel (OnAddGold) hear about it. Profile refuses nothing:
// callers check the balance before they spend.
//
// ProfileHelper: the player's name, player level and lifetime statistics in the settings store,
// the score needed for each player level, and the sums the result screens fold a match into.

#include <optional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "game/data/player_data_manager.h"

namespace game {

class Profile {
public:
    // Repairs an equipped mask id of -1 left by old data (stores 0).
    explicit Profile(PlayerDataManager& playerData);
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    int GetGold() const;
    // Adds goldBonus (negative to spend) to the stored gold, then refreshes the top bar's coins
    // and raises OnAddGold. `analytic` names the source; it is not used further.
    void AddGold(int goldBonus, std::string_view analytic);
    int GetKey() const;
    // Adds amount to the stored keys; the top bar's keys are refreshed only for a gain of one key
    // (the chest popup that spends keys redraws its own key bar).
    void AddKey(int amount, std::string_view analytic);
    int GetNumberPlay() const;
    void SetNumberPlay(int num);

    // Raised after every AddGold.
    engine::Event<> OnAddGold;

private:
    PlayerDataManager& playerData_;
};

class ProfileHelper {
public:
    static std::string GetPlayerName();  // default "YOU"
    static void SetPlayerName(std::string_view name);
    static int GetPlayerLevel();  // default 1
    static void SetPlayerLevel(int level);
    static int GetAccumulatedScore();
    static void SetAccumulatedScore(int score);
    static int GetBestScore();
    static void SetBestScore(int score);
    static int GetBestSurvivalTime();  // seconds
    static void SetBestSurvivalTime(int interval);
    static int GetCumulativeKills();
    static void SetCumulativeKills(int killed);
    static int GetGamesPlayed();
    static void SetGamesPlayed(int games);
    static int GetTotalPlayTime();  // seconds
    static void SetTotalPlayTime(int time);

    // Score needed to complete a player level: 20000 x (1, 2, 5, 10, 20, 50, ...) for levels
    // 1, 2, 3, ...; 0 for level 0 and below. Levels whose threshold passes the 32-bit range give
    // the largest int.
    static int GetLevelThreshold(int level);

    // Folding one match into the lifetime statistics (the result screens call these in their
    // order). Sums stop at the largest int.
    // Best score = the match score when that is higher.
    static void RecordBestScore(int matchScore);
    // Cumulative kills += match kills.
    static void RecordKills(int matchKills);
    // Total play time += seconds; best survival time = seconds when that is longer.
    static void RecordPlayTime(int seconds);
    // Accumulated score += match score, then level up while the total is above the current
    // level's threshold, subtracting it each time (a total equal to the threshold does not level
    // up). Returns the player level held before the first level-up, or empty without one.
    static std::optional<int> AddScoreTowardsLevel(int matchScore);
};

}  // namespace game
