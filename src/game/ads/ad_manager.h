#pragma once
// AdManager: the one entry point through which the game shows ads. It answers every rewarded-ad
// request at once with a RewardAdStatus; the caller's reward handler runs later, when the ad
// grants its reward:
//
//   RewardAdStatus s = AdManager::Instance()->ShowAdsReward([this](int) { GrantRevive(); },
//                                                           "video_reward_revive", true);
//   NoVideoNoInterstitialReward -> show "No Video!";  NoInternet -> show "No Internet!";
//   ShowVideoReward / ShowInterstitialReward -> show nothing, wait for the handler.
//
// A request that sends an ad for display replaces the pending reward handler (the latest such
// request's handler gets the reward) and empties the other registered callbacks. A video closed
// before its end never calls the handler. When no video is ready, an interstitial is shown as a
// fallback and its handler runs when that interstitial is closed (a rewarded interstitial, with
// the Inter_Reward kind, grants through its own reward notification).
//
// Ad kinds of IsInterstitialLoaded / ShowInterstitial: 0 = no ad (only the closing callback
// runs), 1 = interstitial, 2 = rewarded video, 4 = rewarded interstitial; other numbers: nothing.

#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/services.h"
#include "game/ads/sdk_manager.h"
#include "game/data/types.h"

namespace game {

class MaxMediationController;

class AdManager : public engine::Component, public IAdsManager, public IService {
public:
    static constexpr int kNoAd = 0;
    static constexpr int kInterstitial = 1;
    static constexpr int kRewardedVideo = 2;
    static constexpr int kRewardedInterstitial = 4;

    static AdManager* Instance() { return engine::CurrentService<AdManager>(); }

    engine::Handle<MaxMediationController> MaxMediation;

    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailedToLoad;
    Callback onOpening;
    Callback onClosed;
    Callback onLeavingApplication;
    RewardCallback onGetReward;

    // The registry never keeps a pointer to a destroyed manager, also when the world goes away
    // without destruction callbacks.
    ~AdManager() override;
    void Awake() override;
    void OnDestroy() override;

    void Init();
    RewardAdStatus ShowAdsReward(RewardCallback OnRewarded, const std::string& _placement, bool isAutoLog) override;
    bool IsReady();

    void RegisterInterstitialListener(Callback onOpened, Callback onClosedCallback, Callback onLeaving,
                                      RewardCallback onReward) override;
    void LoadInterstitial(int adsId, bool isRefresh) override;
    bool ShowInterstitial(const std::string& _placement, int adsId) override;
    bool ShowInterstitial(const std::string& _placement, int adsId, Callback onOpened, Callback onClosedCallback,
                          Callback onLeaving, RewardCallback onReward) override;
    bool HideInterstitial(int adsId) override;
    bool IsInterstitialLoaded(int adsId) override;
    void OnBack() override;
    void RegisterBannerListener(Callback onOpened, Callback onClosedCallback, Callback onLeaving) override;
    bool ShowBanner(int bannerId) override;
    bool HideBanner(int bannerId) override;
    float GetBannerWidth() override;
    float GetBannerHeight() override;

    // The adapter's word on an interstitial of the given placement: it reached the screen, it
    // could not be shown, or it was closed. The interstitial shown as a rewarded fallback carries
    // the pending reward: its own close runs the pending handler and its own failure drops it;
    // another interstitial's outcome (the in-match one refused while the fallback is up) leaves
    // the reward alone.
    void OnInterstitialDisplayed(const std::string& placement);
    void OnInterstitialDisplayFailed(const std::string& placement);
    void OnInterstitialHidden(const std::string& placement);
    bool FallbackRewardPending() const { return fallback_ != FallbackStage::None; }

private:
    // Where the fallback interstitial that carries a pending reward stands: asked for (its
    // display or failure is still to come), or on screen (only its close is to come).
    enum class FallbackStage { None, Requested, OnScreen };

    MaxMediationController* Mediation() const;
    bool IsFallback(const std::string& placement) const {
        return fallback_ != FallbackStage::None && placement == fallbackPlacement_;
    }

    FallbackStage fallback_ = FallbackStage::None;
    // Set while a reward's fallback is sent for display: the player asked for it, so it is not capped.
    bool playerAsked_ = false;
    std::string fallbackPlacement_;
};

}  // namespace game
