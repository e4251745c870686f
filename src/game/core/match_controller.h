#pragma once
// MatchController: the match of a level scene as the level manager and the subsystems beneath the
// mode controllers see it. The mode controllers (game/match: GameplayManager and its Endless, Time,
// Treasure and Coop modes) derive from it and put the match together; the level manager only
// drives its lifecycle, and a worm, a bot or a board reads the state it shares here.
//
//   MatchController* match = LevelManager::SharedInstance()->GetGameplayManager();
//   if (WormManager* player = match ? match->playerManager.Get() : nullptr) ...
//
// The player's worm tells the match's interface about its power-ups and its death through
// OnPlayerBooster and OnPlayerDied; the HUD subscribes when it is built.

#include <chrono>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "game/data/types.h"

namespace game {

class WormManager;
class LeaderBoard;
class BoosterProgressManager;

// How one bot of a team mode is dressed.
struct CoopBotLook {
    int team = 0;
    int skin = 0;
    int flag = 0;
    int mask = 0;
    engine::Color outline;
};

class MatchController : public engine::Component {
public:
    using Clock = std::chrono::system_clock;

    virtual void StartGameplay() = 0;
    // Lose and Win both stop the match: the interface goes away and the time played stops.
    virtual void Lose() = 0;
    virtual void Win() = 0;
    // Continues a match after a revive; the time spent dead does not count as time played.
    virtual void Revive() = 0;
    // Starts the same mode again at once after a reload (no lobby), then clears the retry flag.
    virtual void RetryGameplay() = 0;
    // The look of the bot at `botIndex` when the mode dresses its bots by team (Coop); nothing
    // when the bots keep their own wardrobe.
    virtual std::optional<CoopBotLook> TeamBotLook(int /*botIndex*/, int /*flagCount*/) const { return std::nullopt; }

    // Whole seconds played, from StartTime to Endtime (truncated).
    int GetTotalTimePlay() const {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Endtime - StartTime).count());
    }

    // The player's worm of this match (empty until the first match starts).
    engine::Handle<WormManager> playerManager;
    // Template path the player's worm is built from; empty for a scene whose matches are played
    // without one (a bare flow scene).
    std::string playerPfb;
    // The in-match interface, shown while the match runs.
    engine::Handle<engine::GameObject> levelCanvas;
    // Parent of the bots, hidden until the match starts (in Coop its first two children are the
    // two teams).
    engine::Handle<engine::GameObject> botParent;
    engine::Handle<::game::LeaderBoard> LeaderBoard;
    engine::Handle<::game::BoosterProgressManager> BoosterProgressManager;
    // Start-of-match boosters chosen in the mode selection.
    bool IsInvicible = false;
    bool IsLonger = false;
    Clock::time_point StartTime{};
    Clock::time_point Endtime{};

    // The player's worm started a power-up (its bar runs) or died (every bar goes).
    engine::Event<BoosterType> OnPlayerBooster;
    engine::Event<> OnPlayerDied;
};

}  // namespace game
