#pragma once
// MaxMediationController: the game's adapter to the ad mediation SDK. It initialises the SDK,
// keeps an interstitial and a rewarded video loaded (reloading after each close or display
// failure, and after a load failure with a back-off of 2, 4, 8, 16, 32, then 64 seconds), shows
// them for the AdManager, turns a granted reward into a call of the AdManager's pending reward
// handler, reports clicks and impressions to the attribution SDK and every paid impression to
// AnalyticsRevenueAds. Showing an interstitial or a rewarded video clears the app-open ad
// manager's IsShowAds, so coming back from that ad brings no app-open ad.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "game/ads/impression_data.h"
#include "game/services/build_settings.h"

namespace sdk {
struct AdInfo;
struct ErrorInfo;
struct SdkConfiguration;
}  // namespace sdk

namespace game {

class AdManager;

// Which ad kinds the adapter uses (flags).
enum class TypeAdsMax : int { Inter = 1, Banner = 2, Reward = 4, Inter_Reward = 8, MRec = 16 };

constexpr TypeAdsMax operator|(TypeAdsMax a, TypeAdsMax b) {
    return static_cast<TypeAdsMax>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(TypeAdsMax set, TypeAdsMax flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class MaxMediationController : public engine::Component {
public:
    static constexpr std::string_view InterstitialAdUnitId = build::kInterstitialAdUnitId;
    static constexpr std::string_view RewardedAdUnitId = build::kRewardedAdUnitId;
    static constexpr std::string_view BannerAdUnitId = build::kBannerAdUnitId;
    static constexpr std::string_view RewardedInterstitialAdUnitId = build::kRewardedInterstitialAdUnitId;
    static constexpr std::string_view MRecAdUnitId = build::kMRecAdUnitId;

    engine::Handle<AdManager> adsManager;
    TypeAdsMax TypeAdsUse = TypeAdsMax::Inter | TypeAdsMax::Banner | TypeAdsMax::Reward;
    bool isBannerShowing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;

    ~MaxMediationController() override;
    void OnDestroy() override;

    void Init();
    void LoadInterstitial();
    bool IsLoadInterstitial() const;
    // `playerAsked`: shown in place of a reward the player asked for, so the SDK's frequency cap
    // does not refuse it.
    void ShowInterstitial(const std::string& placement, bool playerAsked = false);
    void LoadRewardedAd();
    bool IsLoadRewardedAd() const;
    void ShowRewardedAd(const std::string& placeId);
    void LoadRewardedInterstitialAd();
    bool IsRewardedInterstitialAdReady() const;
    void ShowRewardedInterstitialAd(const std::string& placeId, bool playerAsked = false);
    bool ShowBanner();
    void HideBanner();
    void ToggleBannerVisibility();
    void ToggleMRecVisibility();

    // Seconds before the next load after the n-th consecutive failure (n from 1): 2^min(6, n).
    static float RetryDelaySeconds(int attempt);
    // Calls the load operation named `method` after `seconds` of real time, bound to this
    // object's life. Unknown names are logged and ignored.
    void Invoke(std::string_view method, float seconds);

private:
    void OnSdkInitialized(const sdk::SdkConfiguration& configuration);
    void SetupInterstitial();
    void SetupRewarded();
    void SetupRewardedInterstitial();
    void SetupBanner();
    // Drops every SDK notification handler of this adapter.
    void Unsubscribe();
    void ReportRevenue(const sdk::AdInfo& ad, std::string_view formatText, AdFormat format);

    bool initialised_ = false;
    // The impression being reported, refilled for every paid impression so that its texts keep
    // their capacity (a banner refresh pays in the middle of a match).
    ImpressionData impression_;
};

}  // namespace game
