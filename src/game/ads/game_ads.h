#pragma once
// The ads of the game's flow: the ad layer starts and the banner goes up when the game starts,
// and a match offers an interstitial at every interval of "config_time_show_ad_worm" seconds of
// game time (30 when the remote value is missing or not positive) once one is loaded.
//
//   game::ConnectGameAds(*gameManager);   // once, when the start scene is put together
//   game::ShowInterAds("end_game_lose");  // an interstitial where the result screens offer one

#include <string>

#include "game/core/fsm.h"

namespace game {

class GameManager;

// The periodic interstitial's clock, an action of the IN_GAME state (it ticks with the game
// machine, so only while a level is up). It restarts when IN_GAME is entered; a REVIVE does not
// run it.
class PeriodicInterstitial : public Common::FSM::FSMAction {
public:
    PeriodicInterstitial(GameManager* gameManager, Common::FSM::FSMState* owner)
        : FSMAction(owner), gameManager(gameManager) {}
    void OnEnter() override;
    void OnLateUpdate() override;
    // Adds `delta` and, when a whole interval has passed, restarts the interval (whether or not
    // an ad is then shown) and answers true.
    bool AdvanceAdTimer(float delta);
    std::string ToString() const override { return "PeriodicInterstitial"; }

    GameManager* gameManager;
    float timeCount = 0;
    // Seconds between two periodic interstitials during a match.
    float timeShowAds = 30;
    bool IsLoadedInter = false;
};

// Subscribes the ad layer to the game manager's start, which also adds the periodic interstitial
// to the IN_GAME state.
void ConnectGameAds(GameManager& gameManager);

// An interstitial at `placement` when the remote switch "config_show_inter_ads" allows it.
void ShowInterAds(const std::string& placement);

}  // namespace game
