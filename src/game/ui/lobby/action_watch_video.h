#pragma once
// ActionWatchVideo: the rewarded-ad retry routine of the lobby gift box (and of the wheel and the
// wardrobe, each with its own placement and reward handler). A rewarded ad is asked for at once
// and then again about every half second; when one is on its way (video or interstitial) the
// routine ends quietly, the reward coming later through the handler. Without an ad after two
// seconds it gives up with "No Video!"; without a connection it stops at once with
// "No Internet!". Either way the waiting overlay is hidden.
//
//   WaitingCanvas::Instance()->Show("", nullptr, 15);
//   owner->StartCoroutine(ActionWatchVideo(RewardedAdRequest([](int) { Grant(); }, "video_reward_gift_box")));
//
// The attempt is a function so each caller names its own ad (and tests can count attempts).

#include <functional>
#include <string>

#include "engine/routine.h"
#include "game/data/types.h"

namespace game {

// One attempt to show a rewarded ad; answers what the ad manager said.
using RewardAdRequest = std::function<RewardAdStatus()>;

// The usual attempt: AdManager::ShowAdsReward(onReward, placement, false) (the routine logs its
// own events). Without an ad manager it answers NoVideoNoInterstitialReward with a warning.
RewardAdRequest RewardedAdRequest(std::function<void(int)> onReward, std::string placement);

// Seconds of attempts before "No Video!", and the pause between two attempts.
inline constexpr float kWatchVideoGiveUpSeconds = 2.0f;
inline constexpr float kWatchVideoRetrySeconds = 0.5f;

// Runs frame by frame in game time; start it on an object that outlives the screen's hiding.
engine::Routine ActionWatchVideo(RewardAdRequest request);

}  // namespace game
