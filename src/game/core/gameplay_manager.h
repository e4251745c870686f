#pragma once
// GameplayManager: the base of the mode controllers (Endless, Time, Treasure, Coop). One is built
// per match from the level scene's template for the chosen mode and lives until the scene is
// reloaded. The base shows the match's interface and the bots when the match starts, hides the
// interface when it ends, carries on after a revive and measures the time played (wall clock, so
// a pause counts as time played).
//
// The player's worm is built from the "Worm/Player" template when the first match of the scene
// starts (under this controller, or under its team in Coop), set up, placed at the origin and
// followed by the camera. Lose and Win switch it off (its death already did); Revive puts it back
// a little nearer the centre than where it died, turned at random, behind a short shield.

#include <chrono>
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "game/worm/worm_template.h"
#include "game/worm/worm_manager.h"

namespace game {

class LeaderBoard;
class BoosterProgressManager;

class GameplayManager : public engine::Component {
public:
    using Clock = std::chrono::system_clock;

    virtual void StartGameplay();
    // Lose and Win both stop the match: the interface goes away and the time played stops.
    virtual void Lose();
    virtual void Win();
    // Continues a match after a revive; the time spent dead does not count as time played.
    virtual void Revive();
    // Starts the same mode again at once after a reload (no lobby), then clears the retry flag.
    virtual void RetryGameplay();
    // Builds the player's worm when there is none yet (steering on its head included) and gives
    // it a fresh match: statistics and look (Init), placed at the origin unturned.
    WormManager* SpawnPlayer();
    // Whole seconds played, from StartTime to Endtime (truncated).
    int GetTotalTimePlay() const;

    // The player's worm of this match (empty until the first match starts).
    engine::Handle<WormManager> playerManager;
    // Template path the player's worm is built from; empty for a scene whose matches are played
    // without one (a bare flow scene).
    std::string playerPfb{WormTemplates::kPlayer};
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

protected:
    void StopMatch();
    // Where the player's worm is built: this controller's object (Coop: the player's team).
    virtual engine::Transform* PlayerParent();
};

}  // namespace game
