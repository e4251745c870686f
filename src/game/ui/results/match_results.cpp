/*
 * Reads the player's numbers from the running match, adds them to the lifetime records and decides
 * what follows the result screen. ReadMatchStatistic takes a snapshot through the game manager,
 * level manager and mode controller, so it has to run while the match is still loaded. FoldMatch
 * then passes that snapshot to the save coin total and the profile. The remaining functions choose
 * between quest popup, rate popup, reward track and the way home, and they cope with a missing
 * game manager or UI controller.
 */
#include "game/ui/results/match_results.h"

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/ads/game_ads.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/data/saturating.h"
#include "game/match/gameplay_manager.h"
#include "game/quests/quest_spawner.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"

namespace game::results {

// Null as soon as one link of the chain is missing, so callers have to check the result.
MatchController* CurrentGameplay() {
    GameManager* gm = GameManager::Instance();
    LevelManager* level = gm ? gm->CurrentLevelManager() : nullptr;
    return level ? level->GetGameplayManager() : nullptr;
}

std::optional<MatchStatistic> ReadMatchStatistic() {
    MatchController* gameplay = CurrentGameplay();
    if (!gameplay) {
        engine::Log::Warning("Result screen: no mode controller is loaded; the match's numbers are not shown");
        return std::nullopt;
    }
    WormManager* player = gameplay->playerManager.Get();
    if (!player) {
        engine::Log::Warning("Result screen: the match has no player worm; the match's numbers are not shown");
        return std::nullopt;
    }
    MatchStatistic match;
    match.score = player->WormStatistic.Score();
    match.coin = player->WormStatistic.Coin();
    match.kills = player->WormStatistic.Kills;
    match.time = gameplay->GetTotalTimePlay();
    if (match.time < 0) {
        // A wall clock set back during the match: count the match as no time rather than
        // taking time off the lifetime total.
        engine::Log::Warning("Result screen: the match time is negative (the clock went back); 0 s is used");
        match.time = 0;
    }
    return match;
}

// Minutes are not carried into hours: 3700 s reads "61m 40s".
std::string FormatLifeTime(int seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds >= 60) return std::to_string(seconds / 60) + "m " + std::to_string(seconds % 60) + "s";
    return std::to_string(seconds) + "s";
}

// Adds to the stored total, so a second call for the same match counts its coins twice.
void SetSaveCoin(int matchCoins) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    PlayerDataManager& data = gm->PlayerDataManager();
    data.SetSaveCoin(SaturatingAdd(data.GetSaveCoin(), matchCoins));
}

void SetProfileHighScore(int matchScore) { ProfileHelper::RecordBestScore(matchScore); }

void SetProfileKills(int matchKills) { ProfileHelper::RecordKills(matchKills); }

void SetProfileTime(int seconds) { ProfileHelper::RecordPlayTime(seconds); }

void SetPlayerLevel(int matchScore) {
    // A value comes back only on a level-up; otherwise the key keeps whatever an earlier match
    // stored there.
    if (std::optional<int> levelBefore = ProfileHelper::AddScoreTowardsLevel(matchScore))
        engine::Prefs::SetInt(kLevelUpEventKey, *levelBefore);
}

// Call it once per match, because several of these writes accumulate rather than replace.
void FoldMatch(const MatchStatistic& match) {
    SetSaveCoin(match.coin);
    SetProfileHighScore(match.score);
    SetProfileKills(match.kills);
    SetProfileTime(match.time);
    SetPlayerLevel(match.score);
}

void ShowRewardEndGame(int reward) {
    GameManager* gm = GameManager::Instance();
    if (UiController* ui = gm ? gm->uiController.Get() : nullptr) ui->OpenPopupQuest(reward);
}

bool ShowRewardOrScheduleRate() {
    // The quest reward popup comes first when the match completed quests.
    QuestSpawner* quests = QuestSpawner::SharedInstance();
    if (quests && !quests->completedQuest.empty()) {
        ShowRewardEndGame(quests->totalReward);
        // Returning here leaves the rate key untouched, so a later match without completed quests
        // can still offer the rate popup.
        return false;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->playTimes < 2) return false;
    if (engine::Prefs::GetInt(kShowRateKey, 0) != 0) return false;
    // Marked before the popup is on screen: a caller that ignores the true result uses up the only
    // offer.
    engine::Prefs::SetInt(kShowRateKey, 1);
    return true;
}

// Without a game manager only the button sound plays.
void GoHome() {
    if (GameManager* gm = GameManager::Instance()) {
        ShowInterAds("end_game_lose");
        gm->LoadLevel();
        gm->retry = false;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// `then` is moved in one branch and called in the other, so it is not used after the move. An
// empty one is skipped when there is no controller, since calling an empty std::function throws.
void AfterRewardTrack(std::function<void()> then) {
    GameManager* gm = GameManager::Instance();
    if (UiController* ui = gm ? gm->uiController.Get() : nullptr) {
        ui->OpenPopupShowRewards(std::move(then));
    } else if (then) {
        then();
    }
}

}  // namespace game::results
