#pragma once
// AppOpenAdManager: the full-screen app-open ad shown when the game starts and when it comes back
// from the background. The three app-open units are tried in order until one fills; the first
// ad loaded after start is shown as soon as it arrives, later ones only on a return from the
// background, and not on the return from a rewarded video or an interstitial (showing those
// clears IsShowAds).

#include <memory>
#include <string>
#include <string_view>

#include "game/services/build_settings.h"

namespace sdk {
class AppOpenAd;
struct LoadAdError;
}  // namespace sdk

namespace game {

class AppOpenAdManager {
public:
    static constexpr std::string_view AD_UNIT_ID_1 = build::kAppOpenAdUnitId1;
    static constexpr std::string_view AD_UNIT_ID_2 = build::kAppOpenAdUnitId2;
    static constexpr std::string_view AD_UNIT_ID_3 = build::kAppOpenAdUnitId3;

    static AppOpenAdManager& Instance();
    // A fresh manager for a new run (tests); answers for the old one are dropped.
    static void ResetInstance();

    std::shared_ptr<sdk::AppOpenAd> ad;
    bool isShowingAd = false;
    int numberRequest = 0;
    bool isFirtShow = false;
    bool IsShowAds = true;

    bool IsAdAvailable() const { return ad != nullptr; }
    void LoadAd();
    void LoadAd(const std::string& id);
    void ShowAdIfAvailable();
    // The game came back from the background.
    void OnApplicationResumed();

    ~AppOpenAdManager();

private:
    AppOpenAdManager() = default;
    void OnAdLoaded(std::shared_ptr<sdk::AppOpenAd> loaded, const sdk::LoadAdError* error);
    void Subscribe(sdk::AppOpenAd& shown);

    static std::shared_ptr<AppOpenAdManager>& Holder();
};

}  // namespace game
