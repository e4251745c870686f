/*
 * Runs an app-open ad from load to close over one process-wide State. Load settles the outcome at
 * once and hands it over after the latency; Show claims the single screen slot, and Finish frees
 * it, from either the close button or the auto-finish timer. Handlers for a show's start or
 * refusal run from a posted task, so they can be subscribed right after Show returns, while the
 * closed event is raised directly inside Finish.
 */
#include "sdk/app_open.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "sdk/ad_overlay.h"
#include "sdk/full_screen.h"
#include "sdk/mediation.h"
#include "sdk/runtime.h"
#include "sdk/services_config.h"

namespace sdk {

namespace {

struct State {
    std::deque<bool> scripted;
    std::vector<std::string> requests;
    std::shared_ptr<AppOpenAd> showing;
    double shownAt = 0;
    // Goes up by one a show, so a timer can tell its own ad from a later one.
    std::uint64_t serial = 0;
};

State& S() {
    static State state;
    return state;
}

void Finish() {
    // The slot is emptied before any handler runs, so a closed handler that shows the next ad does
    // not find this one still in the way.
    std::shared_ptr<AppOpenAd> ad = std::move(S().showing);
    S().showing.reset();
    overlay::HideFullScreen();
    if (ad) FullScreenAds::NoteClosed();
    if (ad) ad->OnAdFullScreenContentClosed.Invoke();
}

}  // namespace

void AppOpenAd::Show() {
    std::shared_ptr<AppOpenAd> self = shared_from_this();
    const bool busy = S().showing != nullptr || Mediation::Get().Showing().has_value();
    // The cap is asked about only when nothing else refuses the show. A busy or capped refusal
    // leaves shown_ false, so the same ad can be tried again.
    const bool capped = !shown_ && !busy && FullScreenAds::IsCapped(AdKind::AppOpen);
    if (shown_ || busy || capped) {
        const AdError error = shown_ ? AdError{1, "the ad was already shown"}
                              : busy ? AdError{3, "another ad is on screen"}
                                     : AdError{kErrorFrequencyCapped, "frequency capped"};
        // The failure arrives as a notification, like every other answer of the SDK.
        detail::After(0, [self, error] { self->OnAdFullScreenContentFailed.Invoke(error); });
        return;
    }
    shown_ = true;
    // The SDK keeps the ad it shows alive until it is closed.
    S().showing = self;
    S().shownAt = detail::Now();
    const std::uint64_t serial = ++S().serial;
    const ServicesConfig& c = Config();
    ShownAd view;
    view.kind = AdKind::AppOpen;
    view.info.adUnitIdentifier = adUnitId_;
    view.info.networkName = c.networkName;
    view.closeAfter = c.appOpenCloseDelay;
    if (c.overlays) overlay::ShowFullScreen(view, overlay::FullScreenOwner::AppOpen);
    FullScreenAds::NoteShown();
    const double r = c.revenueMax > c.revenueMin ? ServicesRng().Value() : 0.0;
    const double revenue = c.revenueMin + (c.revenueMax - c.revenueMin) * r;
    detail::After(0, [self, revenue] {
        self->OnAdFullScreenContentOpened.Invoke();
        self->OnAdImpressionRecorded.Invoke();
        // Micros are millionths: a revenue of 0.02 is reported as 20000.
        self->OnAdPaid.Invoke(AdValue{"USD", static_cast<long long>(std::llround(revenue * 1e6))});
    });
    if (c.autoFinish) {
        // Auto-finish never beats the close delay: 2 seconds against a delay of 5 waits 5. If ad 1
        // was closed by hand and ad 2 is up when the timer fires, the serials differ and ad 2
        // stays.
        detail::After(std::max(c.autoFinishSeconds, c.appOpenCloseDelay), [serial] {
            if (S().showing && S().serial == serial) Finish();
        });
    }
}

void AppOpenAds::Load(const std::string& adUnitId, const AdRequest&, ScreenOrientation, LoadHandler done) {
    S().requests.push_back(adUnitId);
    const bool online = Network::IsReachable();
    bool filled = false;
    if (online) {
        // A scripted outcome is used up only while online; an offline load leaves the queue as it
        // was.
        if (!S().scripted.empty()) {
            filled = S().scripted.front();
            S().scripted.pop_front();
        } else {
            const float fill = Config().Fill(AdKind::AppOpen);
            // A fill of 1 or more, or of 0 or less, is decided without drawing a random number.
            filled = fill >= 1 || (fill > 0 && ServicesRng().Value() < fill);
        }
    }
    const ServicesConfig& c = Config();
    const float latency = c.loadLatencyMax > c.loadLatencyMin ? ServicesRng().Range(c.loadLatencyMin, c.loadLatencyMax)
                                                              : c.loadLatencyMin;
    detail::After(latency, [adUnitId, online, filled, done = std::move(done)] {
        if (!done) return;
        if (!filled) {
            // The error lives only for the duration of the callback, so a handler that needs it
            // later must copy it.
            const LoadAdError error{online ? 3 : 2, online ? "No fill." : "Network error."};
            done(nullptr, &error);
            return;
        }
        done(std::make_shared<AppOpenAd>(adUnitId), nullptr);
    });
}

std::shared_ptr<AppOpenAd> AppOpenAds::Showing() { return S().showing; }

float AppOpenAds::CloseCountdown() {
    if (!S().showing) return 0;
    // With a delay of 5, an ad shown at 100 has 1.5 seconds left at 103.5.
    const double left = Config().appOpenCloseDelay - (detail::Now() - S().shownAt);
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

bool AppOpenAds::CloseShownAd() {
    if (!S().showing || CloseCountdown() > 0) return false;
    Finish();
    return true;
}

void AppOpenAds::QueueLoadOutcomes(std::vector<bool> outcomes) {
    for (bool o : outcomes) S().scripted.push_back(o);
}

const std::vector<std::string>& AppOpenAds::LoadRequests() { return S().requests; }

void AppOpenAds::Reset() {
    // The ad on screen goes without its closed event, but the shared full-screen count is still
    // brought down.
    if (S().showing) {
        overlay::HideFullScreen();
        FullScreenAds::NoteClosed();
    }
    S() = State{};
}

}  // namespace sdk
