/*
 * Connects the mediation SDK's events to the game's ad layer. Init starts the SDK, whose
 * initialised event sets up the kinds chosen in TypeAdsUse. Each full-screen kind then keeps
 * itself stocked: it loads once at setup, again after an ad is hidden or fails to display, and
 * after a growing delay when a load fails. Outcomes flow out to AdManager (interstitial
 * placements, pending reward) and paid impressions to AnalyticsRevenueAds. Handlers hold a raw
 * pointer to this component and are registered under it, so Unsubscribe has to run before it is
 * gone.
 */
#include "game/ads/max_mediation_controller.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/ads/analytics_revenue_ads.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "sdk/analytics_sdk.h"
#include "sdk/mediation.h"

namespace game {

namespace {

// Each string is built once, on the first call, and handed out by reference afterwards, so the
// result stays valid for callers that keep the reference. An id that matches none of the first
// four gets the MRec unit, so a new kind needs its own line here.
const std::string& Unit(std::string_view id) {
    // The SDK takes unit ids as strings; the build settings are views of literals.
    static std::string interstitial(MaxMediationController::InterstitialAdUnitId);
    static std::string rewarded(MaxMediationController::RewardedAdUnitId);
    static std::string banner(MaxMediationController::BannerAdUnitId);
    static std::string rewardedInterstitial(MaxMediationController::RewardedInterstitialAdUnitId);
    static std::string mrec(MaxMediationController::MRecAdUnitId);
    if (id == MaxMediationController::InterstitialAdUnitId) return interstitial;
    if (id == MaxMediationController::RewardedAdUnitId) return rewarded;
    if (id == MaxMediationController::BannerAdUnitId) return banner;
    if (id == MaxMediationController::RewardedInterstitialAdUnitId) return rewardedInterstitial;
    return mrec;
}

// The play counter goes to -1 after a rewarded video; without a game manager (tests of the ads
// alone) the stored counter is written directly.
void ResetPlayCounter() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->Profile().SetNumberPlay(-1);
        return;
    }
    PlayerDataManager data;
    data.SetNumberPlay(-1);
}

}  // namespace

// The wait doubles with each failure in a row: attempt 1 gives 2 s, 3 gives 8 s, and 6 or more
// stays at 64 s. The clamp also keeps the shift count valid however long the failures go on.
float MaxMediationController::RetryDelaySeconds(int attempt) {
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

// Turns an operation's name into a member function and runs it after the delay. The names are
// matched as text, so renaming a load method means changing the string here and at the Invoke
// calls too.
void MaxMediationController::Invoke(std::string_view method, float seconds) {
    void (MaxMediationController::*load)() = nullptr;
    if (method == "LoadInterstitial")
        load = &MaxMediationController::LoadInterstitial;
    else if (method == "LoadRewardedAd")
        load = &MaxMediationController::LoadRewardedAd;
    else if (method == "LoadRewardedInterstitialAd")
        load = &MaxMediationController::LoadRewardedInterstitialAd;
    // An unknown name is logged and dropped; no timer is started.
    if (!load) {
        engine::Log::Warning("MaxMediationController has no operation " + std::string(method));
        return;
    }
    // The timer holds a handle instead of this, because the component may be destroyed during a
    // wait of up to 64 s; the load is then skipped.
    engine::Handle<MaxMediationController> self = this;
    world().timers().After(
        seconds,
        [self, load] {
            if (MaxMediationController* c = self.Get()) (c->*load)();
        },
        gameObject(), engine::TimerClock::Real);
}

void MaxMediationController::Init() {
    // The flag is set before anything else, so a repeated Init can't subscribe a second time or
    // restart the SDK.
    if (initialised_) return;
    initialised_ = true;
    sdk::Mediation& max = sdk::Mediation::Get();
    // Subscribed before InitializeSdk, so the event is heard even if it is raised during that
    // call. The user id and key are likewise handed over first.
    max.OnSdkInitialized.Subscribe([this](const sdk::SdkConfiguration& c) { OnSdkInitialized(c); }, this);
    max.SetUserId(sdk::Attribution::GetDeviceId());
    max.SetSdkKey(std::string(build::kMediationSdkKey));
    max.InitializeSdk();
}

MaxMediationController::~MaxMediationController() { Unsubscribe(); }

void MaxMediationController::OnDestroy() { Unsubscribe(); }

// Called from both OnDestroy and the destructor, so it has to stay harmless when repeated. It
// covers all four event groups whether or not their setup ran. An event newly subscribed under
// this must be added to the list, or its handler could run on a destroyed object. MRec has no
// handlers here.
void MaxMediationController::Unsubscribe() {
    sdk::Mediation& max = sdk::Mediation::Get();
    max.OnSdkInitialized.Unsubscribe(this);
    for (sdk::AdUnitEvents* e : {&max.interstitial, &max.rewarded, &max.rewardedInterstitial, &max.banner}) {
        e->OnAdLoaded.Unsubscribe(this);
        e->OnAdLoadFailed.Unsubscribe(this);
        e->OnAdDisplayed.Unsubscribe(this);
        e->OnAdDisplayFailed.Unsubscribe(this);
        e->OnAdClicked.Unsubscribe(this);
        e->OnAdHidden.Unsubscribe(this);
        e->OnAdReceivedReward.Unsubscribe(this);
        e->OnAdRevenuePaid.Unsubscribe(this);
    }
}

// The flags are tested independently, so several kinds can be in use at once; a kind without its
// flag gets no handlers and no first load. The MRec is only created here and is put on screen by
// ToggleMRecVisibility.
void MaxMediationController::OnSdkInitialized(const sdk::SdkConfiguration&) {
    engine::Log::Debug("Ad mediation SDK initialised");
    if (HasFlag(TypeAdsUse, TypeAdsMax::Inter)) SetupInterstitial();
    if (HasFlag(TypeAdsUse, TypeAdsMax::Reward)) SetupRewarded();
    if (HasFlag(TypeAdsUse, TypeAdsMax::Inter_Reward)) SetupRewardedInterstitial();
    if (HasFlag(TypeAdsUse, TypeAdsMax::Banner)) SetupBanner();
    if (HasFlag(TypeAdsUse, TypeAdsMax::MRec))
        sdk::Mediation::Get().CreateMRec(Unit(MRecAdUnitId), sdk::BannerPosition::BottomCenter);
}

// The text and the enum travel separately: formatText goes into the reported data, while format
// picks the stored total. They differ for rewarded video, "video_reward" against video_rewarded,
// so one can't be derived from the other.
void MaxMediationController::ReportRevenue(const sdk::AdInfo& ad, std::string_view formatText, AdFormat format) {
    // The member is reused for each impression, which lets its strings keep their buffers. Every
    // field is written again below, so nothing of the previous impression remains.
    ImpressionData& data = impression_;
    data.CountryCode = sdk::Mediation::Get().Configuration().countryCode;
    data.NetworkName = ad.networkName;
    data.AdUnitIdentifier = ad.adUnitIdentifier;
    data.Placement = ad.placement;
    data.Revenue = ad.revenue;
    data.AdFormat = formatText;
    AnalyticsRevenueAds::SendEvent(data, format);
}

// --- interstitial ---------------------------------------------------------------------------

void MaxMediationController::SetupInterstitial() {
    sdk::AdUnitEvents& e = sdk::Mediation::Get().interstitial;
    // A successful load ends the run of failures, so the next failure waits 2 s again.
    e.OnAdLoaded.Subscribe([this](const std::string&, const sdk::AdInfo&) { interstitialRetryAttempt = 0; }, this);
    e.OnAdLoadFailed.Subscribe(
        [this](const std::string&, const sdk::ErrorInfo&) {
            // Counted before the delay is worked out: the first failure waits 2 s, the second 4 s.
            ++interstitialRetryAttempt;
            Invoke("LoadInterstitial", RetryDelaySeconds(interstitialRetryAttempt));
        },
        this);
    e.OnAdDisplayFailed.Subscribe(
        [this](const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo& ad) {
            // The manager hears of the failure by placement, so whatever waits on this
            // interstitial can go on. The reload is immediate and leaves the retry count as it is.
            if (AdManager* manager = adsManager.Get()) manager->OnInterstitialDisplayFailed(ad.placement);
            LoadInterstitial();
        },
        this);
    e.OnAdHidden.Subscribe(
        [this](const std::string&, const sdk::AdInfo& ad) {
            engine::Log::Debug("Interstitial dismissed");
            // The shown ad is used up, so the next is requested before the manager is told and the
            // game moves on.
            LoadInterstitial();
            if (AdManager* manager = adsManager.Get()) manager->OnInterstitialHidden(ad.placement);
        },
        this);
    e.OnAdClicked.Subscribe(
        [this](const std::string&, const sdk::AdInfo&) {
            interstitialRetryAttempt = 0;
            sdk::Attribution::SendEvent("event_interstitial_ad_clicked", "interstitial_ad_clicked",
                                        "interstitial_ad_clicked");
        },
        this);
    e.OnAdDisplayed.Subscribe(
        [this](const std::string&, const sdk::AdInfo& ad) {
            if (AdManager* manager = adsManager.Get()) manager->OnInterstitialDisplayed(ad.placement);
            engine::Log::Debug("InterstitialDisplayedEvent");
            sdk::Attribution::SendEvent("event_interstitial_ad_impression", "event_interstitial_ad_impression",
                                        "event_interstitial_ad_impression");
        },
        this);
    e.OnAdRevenuePaid.Subscribe(
        [this](const std::string&, const sdk::AdInfo& ad) { ReportRevenue(ad, "interstitial", AdFormat::interstitial); },
        this);
    // The first load comes after all the subscriptions, so its result can't arrive unheard. The
    // other full-screen kinds keep the same order.
    LoadInterstitial();
}

void MaxMediationController::LoadInterstitial() {
    sdk::Mediation::Get().LoadAd(sdk::AdKind::Interstitial, Unit(InterstitialAdUnitId));
}

// Asks the SDK each time and keeps no flag. A caller that stored an earlier answer may be out of
// date, which is why ShowInterstitial checks again.
bool MaxMediationController::IsLoadInterstitial() const {
    return sdk::Mediation::Get().IsAdReady(sdk::AdKind::Interstitial, Unit(InterstitialAdUnitId));
}

// Without a ready ad this returns silently, and no display or hidden event follows from the call.
// The app-open flag is cleared only after that check, so a missing interstitial doesn't cost an
// app-open ad, and before ShowAd, so it already holds if the game leaves the foreground.
void MaxMediationController::ShowInterstitial(const std::string& placement, bool playerAsked) {
    if (!IsLoadInterstitial()) return;
    AppOpenAdManager::Instance().IsShowAds = false;
    sdk::Mediation::Get().ShowAd(sdk::AdKind::Interstitial, Unit(InterstitialAdUnitId), placement, playerAsked);
}

// --- rewarded video -------------------------------------------------------------------------

void MaxMediationController::SetupRewarded() {
    sdk::AdUnitEvents& e = sdk::Mediation::Get().rewarded;
    e.OnAdLoaded.Subscribe(
        [this](const std::string&, const sdk::AdInfo&) {
            engine::Log::Debug("Rewarded ad loaded");
            rewardedRetryAttempt = 0;
        },
        this);
    e.OnAdLoadFailed.Subscribe(
        [this](const std::string&, const sdk::ErrorInfo&) {
            ++rewardedRetryAttempt;
            Invoke("LoadRewardedAd", RetryDelaySeconds(rewardedRetryAttempt));
        },
        this);
    // Only the stock is renewed here; unlike the interstitial, a failed display isn't passed on to
    // the manager.
    e.OnAdDisplayFailed.Subscribe(
        [this](const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&) { LoadRewardedAd(); }, this);
    e.OnAdDisplayed.Subscribe(
        [](const std::string&, const sdk::AdInfo&) { engine::Log::Debug("Rewarded ad displayed"); }, this);
    e.OnAdClicked.Subscribe(
        [](const std::string&, const sdk::AdInfo&) {
            engine::Log::Debug("Rewarded ad clicked");
            sdk::Attribution::SendEvent("event_video_reward_clicked", "clicked_video", "clicked_video");
        },
        this);
    e.OnAdHidden.Subscribe(
        [this](const std::string&, const sdk::AdInfo&) {
            engine::Log::Debug("Rewarded ad dismissed");
            // Being dismissed only triggers the next load. The reward hangs on its own event
            // below, so closing the video grants nothing by itself.
            LoadRewardedAd();
        },
        this);
    e.OnAdReceivedReward.Subscribe(
        [this](const std::string&, const sdk::AdInfo&) {
            engine::Log::Debug("Rewarded ad received reward");
            // The callback is copied to a local before the call, so a handler that replaces
            // onGetReward while it runs doesn't destroy the function being executed. No manager or
            // no callback means no payout.
            if (AdManager* manager = adsManager.Get())
                if (IAdsManager::RewardCallback reward = manager->onGetReward) reward(1);
            // Outside the checks above, so the counter is reset even when nobody was waiting for
            // the reward.
            ResetPlayCounter();
        },
        this);
    e.OnAdRevenuePaid.Subscribe(
        [this](const std::string&, const sdk::AdInfo& ad) {
            ReportRevenue(ad, "video_reward", AdFormat::video_rewarded);
        },
        this);
    LoadRewardedAd();
}

void MaxMediationController::LoadRewardedAd() {
    sdk::Mediation::Get().LoadAd(sdk::AdKind::Rewarded, Unit(RewardedAdUnitId));
}

bool MaxMediationController::IsLoadRewardedAd() const {
    return sdk::Mediation::Get().IsAdReady(sdk::AdKind::Rewarded, Unit(RewardedAdUnitId));
}

// Follows the same order as ShowInterstitial: readiness first, then the app-open flag, then the
// ad.
void MaxMediationController::ShowRewardedAd(const std::string& placeId) {
    if (!IsLoadRewardedAd()) return;
    AppOpenAdManager::Instance().IsShowAds = false;
    sdk::Mediation::Get().ShowAd(sdk::AdKind::Rewarded, Unit(RewardedAdUnitId), placeId);
}

// --- rewarded interstitial ------------------------------------------------------------------

// The kind has no real unit yet; when it is used, its reward reaches the pending handler and its
// failures back off like the other kinds.
void MaxMediationController::SetupRewardedInterstitial() {
    sdk::AdUnitEvents& e = sdk::Mediation::Get().rewardedInterstitial;
    e.OnAdLoaded.Subscribe([this](const std::string&, const sdk::AdInfo&) { rewardedInterstitialRetryAttempt = 0; },
                           this);
    e.OnAdLoadFailed.Subscribe(
        [this](const std::string&, const sdk::ErrorInfo&) {
            ++rewardedInterstitialRetryAttempt;
            Invoke("LoadRewardedInterstitialAd", RetryDelaySeconds(rewardedInterstitialRetryAttempt));
        },
        this);
    e.OnAdDisplayFailed.Subscribe(
        [this](const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&) { LoadRewardedInterstitialAd(); }, this);
    e.OnAdHidden.Subscribe([this](const std::string&, const sdk::AdInfo&) { LoadRewardedInterstitialAd(); }, this);
    // Pays out through the same pending callback as the rewarded video, but leaves the play
    // counter alone.
    e.OnAdReceivedReward.Subscribe(
        [this](const std::string&, const sdk::AdInfo&) {
            if (AdManager* manager = adsManager.Get())
                if (IAdsManager::RewardCallback reward = manager->onGetReward) reward(1);
        },
        this);
    LoadRewardedInterstitialAd();
}

void MaxMediationController::LoadRewardedInterstitialAd() {
    // A ready ad is kept rather than requested again; the other two load methods ask the SDK
    // without this check.
    if (!IsRewardedInterstitialAdReady())
        sdk::Mediation::Get().LoadAd(sdk::AdKind::RewardedInterstitial, Unit(RewardedInterstitialAdUnitId));
}

bool MaxMediationController::IsRewardedInterstitialAdReady() const {
    return sdk::Mediation::Get().IsAdReady(sdk::AdKind::RewardedInterstitial, Unit(RewardedInterstitialAdUnitId));
}

void MaxMediationController::ShowRewardedInterstitialAd(const std::string& placeId, bool playerAsked) {
    if (!IsRewardedInterstitialAdReady()) return;
    AppOpenAdManager::Instance().IsShowAds = false;
    sdk::Mediation::Get().ShowAd(sdk::AdKind::RewardedInterstitial, Unit(RewardedInterstitialAdUnitId), placeId,
                                 playerAsked);
}

// --- banner ---------------------------------------------------------------------------------

void MaxMediationController::SetupBanner() {
    sdk::Mediation& max = sdk::Mediation::Get();
    sdk::AdUnitEvents& e = max.banner;
    e.OnAdLoaded.Subscribe([](const std::string&, const sdk::AdInfo&) { engine::Log::Debug("Banner ad loaded"); }, this);
    // A failed banner load is only logged: no retry is scheduled from here and no attempt is
    // counted.
    e.OnAdLoadFailed.Subscribe(
        [](const std::string&, const sdk::ErrorInfo& error) {
            engine::Log::Debug("Banner ad failed to load with error code: " + std::to_string(error.code));
        },
        this);
    e.OnAdClicked.Subscribe([](const std::string&, const sdk::AdInfo&) { engine::Log::Debug("Banner ad clicked"); },
                            this);
    e.OnAdRevenuePaid.Subscribe(
        [this](const std::string&, const sdk::AdInfo& ad) { ReportRevenue(ad, "banner", AdFormat::banner); }, this);
    // The reference points at a static string in Unit, so it outlives this call.
    const std::string& unit = Unit(BannerAdUnitId);
    max.CreateBanner(unit, sdk::BannerPosition::BottomCenter);
    // Alpha 0 makes the strip behind the banner transparent.
    max.SetBannerBackgroundColor(unit, engine::Color{0, 0, 0, 0});
    // The banner goes up as part of the setup, without waiting for a ShowBanner call on this
    // class.
    max.ShowBanner(unit);
}

bool MaxMediationController::ShowBanner() { return true; }

void MaxMediationController::HideBanner() { sdk::Mediation::Get().HideBanner(Unit(BannerAdUnitId)); }

// Goes by the component's own flag, not by the SDK's state, and flips it after the call.
void MaxMediationController::ToggleBannerVisibility() {
    if (isBannerShowing)
        sdk::Mediation::Get().HideBanner(Unit(BannerAdUnitId));
    else
        sdk::Mediation::Get().ShowBanner(Unit(BannerAdUnitId));
    isBannerShowing = !isBannerShowing;
}

// Has an MRec to act on only when TypeAdsUse included it at SDK start, since that is where it is
// created.
void MaxMediationController::ToggleMRecVisibility() {
    if (isMRecShowing)
        sdk::Mediation::Get().HideMRec(Unit(MRecAdUnitId));
    else
        sdk::Mediation::Get().ShowMRec(Unit(MRecAdUnitId));
    isMRecShowing = !isMRecShowing;
}

}  // namespace game
