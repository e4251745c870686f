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

#include "engine/game_object.h"
#include "game/core/match_controller.h"

namespace game {

class WormManager;

class GameplayManager : public MatchController {
public:
    GameplayManager();

    void StartGameplay() override;
    void Lose() override;
    void Win() override;
    void Revive() override;
    void RetryGameplay() override;
    // Builds the player's worm when there is none yet (steering on its head included) and gives
    // it a fresh match: statistics and look (Init), placed at the origin unturned.
    WormManager* SpawnPlayer();

protected:
    void StopMatch();
    // Where the player's worm is built: this controller's object (Coop: the player's team).
    virtual engine::Transform* PlayerParent();
};

}  // namespace game
