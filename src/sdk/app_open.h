#pragma once
// The simulated app-open ad SDK: an ad for a unit id is loaded (after the load latency, filled by
// the app_open fill rate or the next scripted outcome) and handed to a callback with either the
// ad or an error; the ad is shown once as a full-screen overlay that can be closed after
// app_open_close_delay seconds (or closes itself with auto_finish) and reports presented,
// impression, paid and dismissed, or "failed to present" when it cannot be shown.
//
//   sdk::AppOpenAds::Load(unitId, sdk::AdRequest{}, sdk::ScreenOrientation::Portrait,
//       [](std::shared_ptr<sdk::AppOpenAd> ad, const sdk::LoadAdError* error) { ... });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"

namespace sdk {

enum class ScreenOrientation { Portrait, Landscape };

struct AdRequest {
    std::vector<std::string> keywords;
};

struct LoadAdError {
    int code = 0;
    std::string message;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdValue {
    std::string currencyCode = "USD";
    long long valueMicros = 0;  // the value in millionths of the currency
};

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    explicit AppOpenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    const std::string& AdUnitId() const { return adUnitId_; }

    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<const AdError&> OnAdFullScreenContentFailed;
    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<const AdValue&> OnAdPaid;

    // Shows the ad (made by AppOpenAds::Load, always held by a shared_ptr); an ad is shown once (a second show fails to present), and not while another
    // full-screen ad is on screen.
    void Show();
    bool WasShown() const { return shown_; }

private:
    std::string adUnitId_;
    bool shown_ = false;
};

class AppOpenAds {
public:
    using LoadHandler = std::function<void(std::shared_ptr<AppOpenAd> ad, const LoadAdError* error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, ScreenOrientation orientation,
                     LoadHandler done);

    // The app-open ad on screen.
    static std::shared_ptr<AppOpenAd> Showing();
    static float CloseCountdown();
    // The close button; false while it does not work yet.
    static bool CloseShownAd();

    // Tests: the next loads fill (true) or fail (false) in this order.
    static void QueueLoadOutcomes(std::vector<bool> outcomes);
    // The unit ids asked for since the last reset, in order.
    static const std::vector<std::string>& LoadRequests();
    static void Reset();
};

}  // namespace sdk
