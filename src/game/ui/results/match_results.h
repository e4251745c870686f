#pragma once
// What the result screens share: the player's numbers of the match just ended, their time text,
// and folding the match into the lifetime statistics, the player level and the egg bank.
//
//   std::optional<MatchStatistic> match = ReadMatchStatistic();
//   if (match) { label->text = FormatLifeTime(match->time); FoldMatch(*match); }

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class MatchController;

// The player worm's numbers for one match.
struct MatchStatistic {
    int score = 0;
    int coin = 0;
    int kills = 0;
    int time = 0;  // whole seconds played
};

namespace results {

// Stored keys of the result screens.
inline constexpr std::string_view kShowRateKey = "showRate";          // the rate popup was offered
inline constexpr std::string_view kLevelUpEventKey = "LevelUpEvent";  // level held before a level-up

// The match of the current level manager's mode controller; empty, with a log line, when no
// level, mode controller or player worm is there.
std::optional<MatchStatistic> ReadMatchStatistic();
MatchController* CurrentGameplay();

// "59s", "1m 0s", "2m 5s" (a negative time reads as 0s).
std::string FormatLifeTime(int seconds);

// Egg bank += match coins (the gold for each coin was paid when it was picked up).
void SetSaveCoin(int matchCoins);
// Best score = the match score when higher.
void SetProfileHighScore(int matchScore);
// Cumulative kills += match kills.
void SetProfileKills(int matchKills);
// Total play time += seconds; best survival time = seconds when longer.
void SetProfileTime(int seconds);
// Accumulated score += match score; each threshold passed (strictly) raises the player level and
// is subtracted. A level-up stores "LevelUpEvent" = the level held before the first one.
void SetPlayerLevel(int matchScore);
// The five writes above, in that order.
void FoldMatch(const MatchStatistic& match);

// Opens the quest reward popup with `reward`.
void ShowRewardEndGame(int reward);
// The quest reward popup when the match completed quests; otherwise, from the second level load
// on and once per installation, marks the rate popup as offered and says that it is to be shown
// (the caller starts its timed routine).
bool ShowRewardOrScheduleRate();
// Home from a result screen: the end-of-match interstitial when allowed, no retry, the level
// scene loads again for the lobby, and the button's sound.
void GoHome();
// The end-of-match reward track first (UiController::OpenPopupShowRewards), then `then` on its
// Continue; without a controller `then` runs at once.
void AfterRewardTrack(std::function<void()> then);

}  // namespace results
}  // namespace game
