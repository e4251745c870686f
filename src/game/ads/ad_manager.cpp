/*
 * Turns the game's ad requests into calls on a mediation adapter and holds the callbacks until the
 * ad reports back. A rewarded request tries the network, then a video, then one kind of
 * interstitial, and parks the caller's handler in onGetReward. A plain interstitial has no reward
 * of its own, so fallback_ and fallbackPlacement_ record that its close must pay. The adapter's
 * display, failure and close reports move that state along. Awake must run first, as it files the
 * manager in both the world's services and the SDK registry.
 */
#include "game/ads/ad_manager.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/max_mediation_controller.h"
#include "game/services/analytics.h"
#include "sdk/runtime.h"

namespace game {

void AdManager::Awake() {
    // A refused registration means this copy must go. Returning here keeps it from replacing the
    // first manager in the SDK registry.
    if (!world().services().Register(this)) {
        world().Destroy(gameObject());
        return;
    }
    SdkManager::Instance().RegisterService(ServiceType::ADVERTISEMENT, this);
    // DontDestroyOnLoad refuses objects with a parent, so the root is passed, and everything under
    // that root is kept as well.
    world().DontDestroyOnLoad(transform().root()->gameObject());
}

AdManager::~AdManager() {
    SdkManager& registry = SdkManager::Instance();
    if (registry.AdsManager == static_cast<IAdsManager*>(this)) registry.AdsManager = nullptr;
}

void AdManager::OnDestroy() {
    SdkManager& registry = SdkManager::Instance();
    // The comparison matters when a refused duplicate is destroyed: the entry then belongs to
    // another manager and must stay.
    if (registry.AdsManager == static_cast<IAdsManager*>(this)) registry.AdsManager = nullptr;
    world().services().Unregister(this);
}

MaxMediationController* AdManager::Mediation() const {
    MaxMediationController* mediation = MaxMediation.Get();
    if (!mediation) engine::Log::Warning("AdManager has no mediation adapter: no ad can be loaded or shown");
    return mediation;
}

void AdManager::Init() {
    if (MaxMediationController* mediation = Mediation()) mediation->Init();
}

// The status tells what was sent for display, not that a reward was earned. Every path that
// returns a "no" status leaves the registered callbacks untouched, so an earlier request's handler
// survives.
RewardAdStatus AdManager::ShowAdsReward(RewardCallback OnRewarded, const std::string& _placement, bool isAutoLog) {
    if (!sdk::Network::IsReachable()) {
        if (isAutoLog) {
            Analytics::LogEventByName("Monetize_reward_no_internet");
            Analytics::LogEventByName("Monetize_interstitial_no_internet");
        }
        return RewardAdStatus::NoInternet;
    }
    if (IsReady()) {
        // Captures copies because it runs after this call has returned. The watch events are
        // logged when the reward arrives, so a video that is abandoned logs none.
        RewardCallback videoReward = [OnRewarded, _placement](int number) {
            if (!OnRewarded) return;
            Analytics::LogEventWatchVideo(_placement);
            Analytics::LogEventByName(_placement);
            OnRewarded(number);
        };
        // The new handler is about to replace that of any fallback still pending. Without this
        // reset, closing the old interstitial would run the video's handler and pay before the
        // video was watched.
        fallback_ = FallbackStage::None;
        ShowInterstitial(_placement, kRewardedVideo, nullptr, nullptr, nullptr, std::move(videoReward));
        return RewardAdStatus::ShowVideoReward;
    }
    if (isAutoLog) Analytics::LogEventByName("Monetize_no_reward");

    RewardCallback fallbackReward = [OnRewarded](int number) {
        if (OnRewarded) OnRewarded(number);
    };
    // Read directly, since IsReady has already logged the warning for a missing adapter.
    MaxMediationController* mediation = MaxMediation.Get();
    if (mediation) {
        // The flag picks one kind only: with Inter_Reward set, a rewarded interstitial that is not
        // ready ends in the "no ad" status, even if a plain interstitial is loaded.
        if (HasFlag(mediation->TypeAdsUse, TypeAdsMax::Inter_Reward)) {
            if (mediation->IsRewardedInterstitialAdReady()) {
                // This kind reports its own reward, so its close must not pay a second time.
                fallback_ = FallbackStage::None;
                playerAsked_ = true;  // the player asked for this reward: the frequency cap lets it through
                ShowInterstitial(_placement, kRewardedInterstitial, nullptr, nullptr, nullptr,
                                 std::move(fallbackReward));
                playerAsked_ = false;
                return RewardAdStatus::ShowInterstitialReward;
            }
        } else if (mediation->IsLoadInterstitial()) {
            // The stage and placement are set before the show call, so a display or failure
            // reported from inside that call is already matched to this request.
            fallback_ = FallbackStage::Requested;
            fallbackPlacement_ = _placement;
            playerAsked_ = true;
            ShowInterstitial(_placement, kInterstitial, nullptr, nullptr, nullptr, std::move(fallbackReward));
            // Cleared at once, so that later interstitials not asked for by the player go out with
            // the flag off.
            playerAsked_ = false;
            return RewardAdStatus::ShowInterstitialReward;
        }
    }
    if (isAutoLog) {
        Analytics::LogEventByName("Monetize_no_interstitial");
        Analytics::LogEventByName("Monetize_no_reward_no_interstitial");
    }
    return RewardAdStatus::NoVideoNoInterstitialReward;
}

// More than a query: without a loaded video it starts loading the interstitial kind that
// ShowAdsReward would fall back to, so that a later request may find one.
bool AdManager::IsReady() {
    MaxMediationController* mediation = Mediation();
    if (!mediation) return false;
    if (mediation->IsLoadRewardedAd()) return true;
    if (HasFlag(mediation->TypeAdsUse, TypeAdsMax::Inter_Reward))
        mediation->LoadRewardedInterstitialAd();
    else
        mediation->LoadInterstitial();
    return false;
}

// Replaces all four callbacks together; passing nullptr for one empties it, and nothing from the
// previous request remains.
void AdManager::RegisterInterstitialListener(Callback onOpened, Callback onClosedCallback, Callback onLeaving,
                                             RewardCallback onReward) {
    onOpening = std::move(onOpened);
    onClosed = std::move(onClosedCallback);
    onLeavingApplication = std::move(onLeaving);
    onGetReward = std::move(onReward);
}

// Also acts: a kind that is not loaded starts loading and gives false, so the caller can ask again
// later. Kind 0 counts as loaded and runs onClosed right here.
bool AdManager::IsInterstitialLoaded(int adsId) {
    switch (adsId) {
        case kNoAd:
            if (onClosed) onClosed();
            return true;
        case kInterstitial:
        case kRewardedVideo:
        case kRewardedInterstitial: {
            MaxMediationController* mediation = Mediation();
            if (!mediation) return false;
            if (adsId == kInterstitial) {
                if (mediation->IsLoadInterstitial()) return true;
                mediation->LoadInterstitial();
            } else if (adsId == kRewardedVideo) {
                if (mediation->IsLoadRewardedAd()) return true;
                mediation->LoadRewardedAd();
            } else {
                if (mediation->IsRewardedInterstitialAdReady()) return true;
                mediation->LoadRewardedInterstitialAd();
            }
            return false;
        }
        default: return false;
    }
}

// True means the request was passed on, not that an ad appeared; a refusal arrives later through
// OnInterstitialDisplayFailed. Kind 0 gives true without calling the adapter.
bool AdManager::ShowInterstitial(const std::string& _placement, int adsId) {
    if (!IsInterstitialLoaded(adsId)) return false;
    MaxMediationController* mediation = MaxMediation.Get();
    if (mediation) {
        if (adsId == kRewardedVideo)
            mediation->ShowRewardedAd(_placement);
        else if (adsId == kInterstitial)
            mediation->ShowInterstitial(_placement, playerAsked_);
        else if (adsId == kRewardedInterstitial)
            mediation->ShowRewardedInterstitialAd(_placement, playerAsked_);
    }
    return true;
}

bool AdManager::ShowInterstitial(const std::string& _placement, int adsId, Callback onOpened, Callback onClosedCallback,
                                 Callback onLeaving, RewardCallback onReward) {
    // Callbacks go to the manager in the SDK registry, or to this one if none is registered. They
    // must be in place before the show call, because kind 0 runs onClosed inside it.
    IAdsManager* registered = SdkManager::Instance().AdsManager;
    (registered ? registered : this)
        ->RegisterInterstitialListener(std::move(onOpened), std::move(onClosedCallback), std::move(onLeaving),
                                       std::move(onReward));
    return ShowInterstitial(_placement, adsId);
}

bool AdManager::HideInterstitial(int) { return false; }

bool AdManager::ShowBanner(int) {
    MaxMediationController* mediation = MaxMediation.Get();
    if (!mediation) {
        engine::Log::Debug("ShowBanner: the ad manager has no mediation adapter");
        return false;
    }
    return mediation->ShowBanner();
}

// Gives true even without an adapter, as there is then no banner to hide.
bool AdManager::HideBanner(int) {
    if (MaxMediationController* mediation = MaxMediation.Get()) mediation->HideBanner();
    return true;
}

void AdManager::RegisterBannerListener(Callback, Callback, Callback) {}

void AdManager::LoadInterstitial(int, bool) { engine::Log::Error("AdManager::LoadInterstitial is not implemented"); }
void AdManager::OnBack() { engine::Log::Error("AdManager::OnBack is not implemented"); }

float AdManager::GetBannerWidth() {
    engine::Log::Error("AdManager::GetBannerWidth is not implemented");
    return 0;
}

float AdManager::GetBannerHeight() {
    engine::Log::Error("AdManager::GetBannerHeight is not implemented");
    return 0;
}

// Moves Requested to OnScreen, and only for the fallback's own placement. From then on a failure
// report can no longer drop the reward.
void AdManager::OnInterstitialDisplayed(const std::string& placement) {
    if (fallback_ == FallbackStage::Requested && IsFallback(placement)) fallback_ = FallbackStage::OnScreen;
}

void AdManager::OnInterstitialDisplayFailed(const std::string& placement) {
    // Once the fallback is on screen, a refusal can only be some other interstitial's.
    if (fallback_ == FallbackStage::Requested && IsFallback(placement)) fallback_ = FallbackStage::None;
}

// Pays from either stage, so a close that arrives without a display report still counts. For one
// fallback the stages run Requested, OnScreen, None, and then the handler gets 1; a repeated close
// finds None and pays nothing.
void AdManager::OnInterstitialHidden(const std::string& placement) {
    if (!IsFallback(placement)) return;
    // Reset before the handler runs, because the handler may request another ad and set a new
    // stage that must not be wiped afterwards.
    fallback_ = FallbackStage::None;
    // Calls a copy, since a new request made inside the handler replaces onGetReward while it is
    // still running.
    if (RewardCallback reward = onGetReward) reward(1);
}

}  // namespace game
