/*
 * Retries a rewarded ad until one is on its way, the connection turns out to be missing or the
 * time runs out. RewardedAdRequest packs a reward handler and a placement into a callable, and
 * ActionWatchVideo calls it from a coroutine that yields a frame between checks. Each way out of
 * the routine takes down the waiting overlay its caller put up.
 */
#include "game/ui/lobby/action_watch_video.h"

#include <utility>

#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/services/analytics.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/waiting_canvas.h"

namespace game {

namespace {

void HideWaiting() {
    if (WaitingCanvas* waiting = WaitingCanvas::Instance()) waiting->Hide();
}

void ShowDialog(std::string_view message) {
    if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show(message);
}

}  // namespace

RewardAdRequest RewardedAdRequest(std::function<void(int)> onReward, std::string placement) {
    return [onReward = std::move(onReward), placement = std::move(placement)]() {
        AdManager* ads = AdManager::Instance();
        if (!ads) {
            engine::Log::Warning("No ad manager to show the rewarded ad '" + placement + "'");
            return RewardAdStatus::NoVideoNoInterstitialReward;
        }
        // Passed on without a move, since the same closure is called again on a retry and must
        // still hold the handler.
        return ads->ShowAdsReward(onReward, placement, false);
    };
}

engine::Routine ActionWatchVideo(RewardAdRequest request) {
    RewardAdStatus status = RewardAdStatus::NoVideoNoInterstitialReward;
    float elapsed = 0;
    // Starts past the pause so the first attempt is made at once.
    float poll = 1.0f;
    // With a steady 0.25 s frame the attempts fall at 0.25, 1.0 and 1.75 s: poll has to pass 0.5,
    // not just reach it, and restarts from zero.
    while (elapsed < kWatchVideoGiveUpSeconds) {
        const float dt = engine::Time::DeltaTime();
        elapsed += dt;
        poll += dt;
        if (poll > kWatchVideoRetrySeconds) {
            poll = 0;
            // An empty request counts as no ad; calling an empty std::function would throw.
            status = request ? request() : RewardAdStatus::NoVideoNoInterstitialReward;
            if (status != RewardAdStatus::NoVideoNoInterstitialReward) {
                HideWaiting();
                if (status == RewardAdStatus::NoInternet) {
                    ShowDialog("No Internet!");
                    Analytics::LogEventByName("Monetize_reward_no_internet");
                    Analytics::LogEventByName("Monetize_interstitial_no_internet");
                }
                // A video or an interstitial is on its way: the reward comes through its handler.
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
    HideWaiting();
    ShowDialog("No Video!");
    Analytics::LogEventByName("Monetize_no_reward");
    Analytics::LogEventByName("Monetize_no_reward_no_interstitial");
}

}  // namespace game
