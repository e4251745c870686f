#pragma once
// The steps between the lobby screens that more than one of them takes: the screens'
// controller, the top bar, back to the lobby, and the screens the lobby opens over itself.

#include <functional>
#include <string>

#include "game/data/types.h"

namespace game {
class UiController;
}

namespace game::lobby_flow {

// The controller of the game manager (null without one).
UiController* Controller();
// Shows or hides the top bar with the gold and the keys (when there is one).
void ShowTopBar(UiController& ui, bool shown);
// Back from the mode or role selection: the top bar, the coin counter and the lobby come back.
void BackToLobby();
// The lobby's profile and booster-upgrade buttons.
void OpenProfile();
void OpenBoosterUpgrade();
// The lobby's top-chart button.
void OpenTopChart();
// Asks for a rewarded ad whose handler grants the reward; shows "No Video!" or "No Internet!"
// when there is none. Without an ad manager: NoVideoNoInterstitialReward (with a warning).
RewardAdStatus ShowRewardedAd(std::function<void(int)> handler, const std::string& placement, bool isAutoLog);
void ButtonSound();

}  // namespace game::lobby_flow
