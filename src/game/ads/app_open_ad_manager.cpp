/*
 * Loads, shows and replaces one app-open ad at a time through a single shared manager. LoadAd
 * picks a unit by numberRequest, and the answer reaches OnAdLoaded, which keeps the ad or moves on
 * to the next unit. ShowAdIfAvailable attaches the handlers and shows the ad; closing it or
 * failing to present it drops the ad, goes back to the first unit and loads again. SDK callbacks
 * that touch the manager hold it weakly, so an answer that arrives after ResetInstance changes
 * nothing.
 */
#include "game/ads/app_open_ad_manager.h"

#include "engine/log.h"
#include "sdk/app_open.h"

namespace game {

// Owned by shared_ptr because the SDK callbacks take their weak_ptr from here.
std::shared_ptr<AppOpenAdManager>& AppOpenAdManager::Holder() {
    static std::shared_ptr<AppOpenAdManager> holder;
    return holder;
}

AppOpenAdManager& AppOpenAdManager::Instance() {
    std::shared_ptr<AppOpenAdManager>& holder = Holder();
    // Plain new, since std::make_shared cannot reach the private constructor.
    if (!holder) holder.reset(new AppOpenAdManager());
    return *holder;
}

void AppOpenAdManager::ResetInstance() { Holder().reset(); }

// The SDK may share ownership of the ad and outlive the manager, so the handlers keyed by this are
// removed here.
AppOpenAdManager::~AppOpenAdManager() {
    if (ad) {
        ad->OnAdFullScreenContentClosed.Unsubscribe(this);
        ad->OnAdFullScreenContentFailed.Unsubscribe(this);
        ad->OnAdFullScreenContentOpened.Unsubscribe(this);
        ad->OnAdImpressionRecorded.Unsubscribe(this);
        ad->OnAdPaid.Unsubscribe(this);
    }
}

// A numberRequest of 3 or more requests nothing, which ends the chain of attempts driven by
// OnAdLoaded.
void AppOpenAdManager::LoadAd() {
    switch (numberRequest) {
        case 0: LoadAd(std::string(AD_UNIT_ID_1)); break;
        case 1: LoadAd(std::string(AD_UNIT_ID_2)); break;
        case 2: LoadAd(std::string(AD_UNIT_ID_3)); break;
        default: break;
    }
}

void AppOpenAdManager::LoadAd(const std::string& id) {
    std::weak_ptr<AppOpenAdManager> self = Holder();
    sdk::AppOpenAds::Load(id, sdk::AdRequest{}, sdk::ScreenOrientation::Portrait,
                          [self](std::shared_ptr<sdk::AppOpenAd> loaded, const sdk::LoadAdError* error) {
                              if (std::shared_ptr<AppOpenAdManager> manager = self.lock())
                                  manager->OnAdLoaded(std::move(loaded), error);
                          });
}

// A null ad without an error also counts as a failure. If the first unit fails, numberRequest goes
// from 0 to 1 and the second unit is asked; after the third failure it is 3 and loading stops.
void AppOpenAdManager::OnAdLoaded(std::shared_ptr<sdk::AppOpenAd> loaded, const sdk::LoadAdError* error) {
    if (error || !loaded) {
        engine::Log::Info("Failed to load the ad. (reason: " + (error ? error->message : std::string("none")) + ")");
        ++numberRequest;
        LoadAd();
        return;
    }
    ad = std::move(loaded);
    // Later ads stay stored until OnApplicationResumed shows them.
    if (!isFirtShow) ShowAdIfAvailable();
}

void AppOpenAdManager::Subscribe(sdk::AppOpenAd& shown) {
    std::weak_ptr<AppOpenAdManager> self = Holder();
    shown.OnAdFullScreenContentClosed.Subscribe(
        [self] {
            // The locked pointer keeps the manager alive until the handler ends.
            std::shared_ptr<AppOpenAdManager> m = self.lock();
            if (!m) return;
            engine::Log::Info("Closed app open ad");
            m->ad.reset();
            m->isShowingAd = false;
            m->numberRequest = 0;
            m->LoadAd();
        },
        this);
    shown.OnAdFullScreenContentFailed.Subscribe(
        [self](const sdk::AdError& error) {
            std::shared_ptr<AppOpenAdManager> m = self.lock();
            if (!m) return;
            engine::Log::Info("Failed to present the ad (reason: " + error.message + ")");
            m->ad.reset();
            m->numberRequest = 0;
            m->LoadAd();
        },
        this);
    shown.OnAdFullScreenContentOpened.Subscribe(
        [self] {
            std::shared_ptr<AppOpenAdManager> m = self.lock();
            if (!m) return;
            engine::Log::Info("Displayed app open ad");
            m->isShowingAd = true;
        },
        this);
    shown.OnAdImpressionRecorded.Subscribe([] { engine::Log::Info("Recorded ad impression"); }, this);
    shown.OnAdPaid.Subscribe(
        [](const sdk::AdValue& value) {
            engine::Log::Info("Received paid event. (currency: " + value.currencyCode +
                              ", value: " + std::to_string(value.valueMicros));
        },
        this);
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!ad || isShowingAd) return;
    // Set before Show, so a failed first attempt also counts and its replacement ad is not shown
    // on arrival.
    isFirtShow = true;
    // Subscribed once per ad: a second show of the same ad (it fails) must not double the handlers.
    ad->OnAdFullScreenContentClosed.Unsubscribe(this);
    ad->OnAdFullScreenContentFailed.Unsubscribe(this);
    ad->OnAdFullScreenContentOpened.Unsubscribe(this);
    ad->OnAdImpressionRecorded.Unsubscribe(this);
    ad->OnAdPaid.Unsubscribe(this);
    Subscribe(*ad);
    ad->Show();
}

// IsShowAds suppresses one return only: a cleared flag skips this show and is set again for the
// next one.
void AppOpenAdManager::OnApplicationResumed() {
    if (IsShowAds) ShowAdIfAvailable();
    IsShowAds = true;
}

}  // namespace game
