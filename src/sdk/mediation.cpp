/*
 * Simulates an ad SDK by answering each request later through detail::After and reporting the
 * outcome on the event set of the ad's kind. A full-screen ad passes from LoadAd into loaded_,
 * then through ShowAd into showing_, and leaves by FinishShownAd, whether the player, AutoFinish
 * or AbandonShownAd ends it. Only one can be on screen at a time, and InitializeSdk must have
 * completed before a load can succeed. Banners and medium rectangles instead run a load loop that
 * schedules its own next round. Delayed show callbacks carry a serial, so a late one can tell
 * whether its show is still current.
 */
#include "sdk/mediation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/log.h"
#include "sdk/ad_overlay.h"
#include "sdk/full_screen.h"
#include "sdk/runtime.h"

namespace sdk {

namespace {
// The SDK refreshes a shown banner (one more paid impression) this often.
constexpr float kBannerRefreshSeconds = 30;
// Room kept for a placement's name in the show's records (the game's are short, such as
// "video_reward_revive"); a longer one still fits, it just allocates.
constexpr std::size_t kPlacementRoom = 32;
}  // namespace

Mediation& Mediation::Get() {
    static Mediation mediation;
    return mediation;
}

void Mediation::SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
void Mediation::SetUserId(std::string userId) { userId_ = std::move(userId); }

// An empty key only logs a warning; the initialisation goes on regardless.
void Mediation::InitializeSdk() {
    if (initializing_ || initialized_) return;
    if (sdkKey_.empty()) engine::Log::Warning("ad mediation: initialised without an SDK key");
    initializing_ = true;
    detail::After(Config().initLatency, [this] {
        // Both flags change before the event fires, so a listener may call LoadAd at once and not
        // be refused as uninitialised.
        initializing_ = false;
        initialized_ = true;
        configuration_.countryCode = Config().countryCode;
        OnSdkInitialized.Invoke(configuration_);
    });
}

AdUnitEvents& Mediation::EventsOf(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return interstitial;
        case AdKind::Rewarded: return rewarded;
        case AdKind::RewardedInterstitial: return rewardedInterstitial;
        case AdKind::Banner: return banner;
        case AdKind::MRec:
        // AppOpen has no event set of its own and gets the medium rectangle's; the return after
        // the switch also covers any other value.
        case AdKind::AppOpen: break;
    }
    return mrec;
}

// A scripted outcome is used up first. Without one, a rate of 1 or more always fills and 0 or less
// never does, both without drawing a random number; a rate of 0.25 fills when the draw is below
// 0.25.
bool Mediation::DrawFill(AdKind kind) {
    std::deque<bool>& script = scripted_[static_cast<int>(kind)];
    if (!script.empty()) {
        const bool filled = script.front();
        script.pop_front();
        return filled;
    }
    const float fill = Config().Fill(kind);
    if (fill >= 1) return true;
    if (fill <= 0) return false;
    return ServicesRng().Value() < fill;
}

float Mediation::DrawLatency() const {
    const ServicesConfig& c = Config();
    return c.loadLatencyMax > c.loadLatencyMin ? ServicesRng().Range(c.loadLatencyMin, c.loadLatencyMax)
                                               : c.loadLatencyMin;
}

// Assigning into an existing record reuses its strings' capacity. Revenue is linear in the draw: a
// range of 0.01 to 0.05 with a draw of 0.5 gives 0.03. An equal or reversed range takes no draw
// and gives the minimum.
void Mediation::FillInfo(AdInfo& info, const std::string& adUnitId, std::string_view placement) {
    const ServicesConfig& c = Config();
    info.adUnitIdentifier = adUnitId;
    info.networkName = c.networkName;
    info.placement = placement;
    const double r = c.revenueMax > c.revenueMin ? ServicesRng().Value() : 0.0;
    info.revenue = c.revenueMin + (c.revenueMax - c.revenueMin) * r;
}

AdInfo Mediation::MakeInfo(const std::string& adUnitId, const std::string& placement) {
    AdInfo info;
    FillInfo(info, adUnitId, placement);
    return info;
}

void Mediation::LoadAd(AdKind kind, const std::string& adUnitId) {
    if (kind != AdKind::Interstitial && kind != AdKind::Rewarded && kind != AdKind::RewardedInterstitial) {
        engine::Log::Warning("ad mediation: " + std::string(ToString(kind)) + " is not a full-screen kind");
        return;
    }
    // Counts every request for a full-screen kind, including those made before initialisation or
    // while an ad is already loaded.
    ++loadRequests_[static_cast<int>(kind)];
    const auto key = std::make_pair(static_cast<int>(kind), adUnitId);
    if (!initialized_) {
        detail::After(0, [this, kind, adUnitId] {
            EventsOf(kind).OnAdLoadFailed.Invoke(adUnitId, ErrorInfo{kErrorNotReady, "the SDK is not initialised"});
        });
        return;
    }
    if (loaded_.count(key)) {
        // A unit keeps one loaded ad: asking again answers with the same one.
        AdInfo info = loaded_[key];
        detail::After(0, [this, kind, adUnitId, info] { EventsOf(kind).OnAdLoaded.Invoke(adUnitId, info); });
        return;
    }
    loading_[key] = true;
    const bool online = Network::IsReachable();
    // The outcome is fixed when the load is asked for, not when it is reported, so losing the
    // network during the latency changes nothing. An offline request skips DrawFill and therefore
    // leaves the scripted outcomes untouched.
    const bool filled = online && DrawFill(kind);
    detail::After(DrawLatency(), [this, kind, adUnitId, key, online, filled] {
        loading_.erase(key);
        if (!filled) {
            EventsOf(kind).OnAdLoadFailed.Invoke(adUnitId, online ? ErrorInfo{kErrorNoFill, "no fill"}
                                                                  : ErrorInfo{kErrorNoNetwork, "no network"});
            return;
        }
        // Placement and revenue stay unset here; ShowAd fills them in when the ad is shown.
        AdInfo info;
        info.adUnitIdentifier = adUnitId;
        info.networkName = Config().networkName;
        loaded_[key] = info;
        // The ad's look and the records of its show get made now, so that the show creates
        // nothing in the middle of a match.
        if (Config().overlays) overlay::PrepareFullScreen(kind, info.networkName);
        ReserveShowRecords(info);
        EventsOf(kind).OnAdLoaded.Invoke(adUnitId, info);
    });
}

bool Mediation::IsAdReady(AdKind kind, const std::string& adUnitId) const {
    return loaded_.find(UnitOf(kind, adUnitId)) != loaded_.end();
}

void Mediation::ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement, bool playerAsked) {
    AdUnitEvents& events = EventsOf(kind);
    auto it = loaded_.find(UnitOf(kind, adUnitId));
    // The cap is asked about only when the show could otherwise go ahead. The error choice below
    // follows the same order: an ad on screen is reported first, then the cap, then a missing
    // load.
    const bool capped = it != loaded_.end() && !showing_ && FullScreenAds::IsCapped(kind, playerAsked);
    if (it == loaded_.end() || showing_ || capped) {
        AdInfo info;
        info.adUnitIdentifier = adUnitId;
        info.placement = placement;
        // A capped ad stays loaded: the next show after the interval uses it.
        const ErrorInfo error = showing_ ? ErrorInfo{kErrorAdShowing, "another ad is on screen"}
                                : capped ? ErrorInfo{kErrorFrequencyCapped, "frequency capped"}
                                         : ErrorInfo{kErrorNotReady, "no ad is loaded"};
        detail::After(0, [&events, adUnitId, error, info] { events.OnAdDisplayFailed.Invoke(adUnitId, error, info); });
        return;
    }
    // A load serves one show; the unit must be loaded again before the next.
    loaded_.erase(it);
    const ServicesConfig& c = Config();
    ShownAd& next = spareShown_;
    next.kind = kind;
    FillInfo(next.info, adUnitId, placement);
    next.shownAt = detail::Now();
    next.closeAfter = kind == AdKind::Interstitial ? c.interstitialCloseDelay : c.rewardedSeconds;
    // Moving the spare record on screen hands over its string buffers. From here on `shown` refers
    // to the record inside showing_.
    const ShownAd& shown = showing_.emplace(std::move(next));
    const std::uint64_t serial = ++showSerial_;
    if (c.overlays) overlay::ShowFullScreen(shown);
    FullScreenAds::NoteShown();
    DisplayNotice& notice = FreeDisplayNotice();
    notice.serial = serial;
    notice.generation = detail::Generation();
    notice.kind = kind;
    // Copied, because the ad may be closed before the notice is delivered and showing_ would no
    // longer hold it.
    notice.info = shown.info;
    detail::After(0, [serial] { Get().DeliverDisplayNotice(serial); });
    if (c.autoFinish) {
        autoFinishToEnd_ = c.watchToEnd || kind == AdKind::Interstitial;
        // Waiting for the longer of the two times lets CloseShownAd find the countdown over: with
        // autoFinishSeconds 1 and closeAfter 5 it runs after 5. Without watching to the end, a
        // rewarded ad is abandoned after 1.
        const float after = autoFinishToEnd_ ? std::max(c.autoFinishSeconds, shown.closeAfter) : c.autoFinishSeconds;
        detail::After(after, [serial] { Get().AutoFinish(serial); });
    }
}

// The slot reserved here is the one ShowAd gets from FreeDisplayNotice, as long as it is still
// free by then.
void Mediation::ReserveShowRecords(const AdInfo& loaded) {
    const auto reserve = [&loaded](AdInfo& info) {
        info.adUnitIdentifier.reserve(loaded.adUnitIdentifier.size());
        info.networkName.reserve(loaded.networkName.size());
        info.placement.reserve(kPlacementRoom);
    };
    reserve(spareShown_.info);
    reserve(FreeDisplayNotice().info);
}

Mediation::DisplayNotice& Mediation::FreeDisplayNotice() {
    // A slot is free once delivered, or when a reset of the services dropped its delivery.
    for (DisplayNotice& n : displayNotices_)
        if (!n.delivering && (n.serial == 0 || n.generation != detail::Generation())) return n;
    return displayNotices_.emplace_back();
}

// Reports the impression and its revenue even if the ad has closed since. Serials start at 1, so a
// delivered slot, whose serial is 0, is never matched.
void Mediation::DeliverDisplayNotice(std::uint64_t serial) {
    auto it = std::find_if(displayNotices_.begin(), displayNotices_.end(),
                           [serial](const DisplayNotice& n) { return n.serial == serial; });
    if (it == displayNotices_.end()) return;
    DisplayNotice& notice = *it;
    notice.delivering = true;
    AdUnitEvents& events = EventsOf(notice.kind);
    events.OnAdDisplayed.Invoke(notice.info.adUnitIdentifier, notice.info);
    events.OnAdRevenuePaid.Invoke(notice.info.adUnitIdentifier, notice.info);
    notice.delivering = false;
    notice.serial = 0;
}

// Does nothing when the player closed the ad first, or when a later show has raised showSerial_.
void Mediation::AutoFinish(std::uint64_t serial) {
    if (!showing_ || showSerial_ != serial) return;
    if (autoFinishToEnd_)
        CloseShownAd();
    else
        AbandonShownAd();
}

// With closeAfter 5 and shownAt 100, a clock of 103 gives 2 and a clock of 106 gives 0.
float Mediation::CloseCountdown() const {
    if (!showing_) return 0;
    const double left = showing_->closeAfter - (detail::Now() - showing_->shownAt);
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

void Mediation::ClickShownAd() {
    if (!showing_) return;
    // A copy, since a click listener may close the ad and empty showing_ while the event is still
    // running.
    const ShownAd shown = *showing_;
    EventsOf(shown.kind).OnAdClicked.Invoke(shown.info.adUnitIdentifier, shown.info);
}

// Answers false when nothing is shown or an interstitial is still counting down. The reward needs
// both a rewarded kind and a finished countdown.
bool Mediation::CloseShownAd() {
    if (!showing_) return false;
    const bool rewardedKind = showing_->kind != AdKind::Interstitial;
    if (CloseCountdown() > 0) {
        // An interstitial's close button is not there yet; a video's close button leaves early.
        if (!rewardedKind) return false;
        FinishShownAd(false);
        return true;
    }
    FinishShownAd(rewardedKind);
    return true;
}

void Mediation::AbandonShownAd() {
    if (showing_) FinishShownAd(false);
}

// Callers must have checked that showing_ holds an ad. It is emptied before any listener runs, so
// a listener may show the next ad, and the reward is announced before the ad is reported hidden.
void Mediation::FinishShownAd(bool rewardEarned) {
    // Moved, not copied: the record's texts go back to the spare slot afterwards. It is held here
    // meanwhile, since a listener may show the next ad (which takes the spare slot).
    ShownAd shown = std::move(*showing_);
    showing_.reset();
    overlay::HideFullScreen();
    FullScreenAds::NoteClosed();
    AdUnitEvents& events = EventsOf(shown.kind);
    if (rewardEarned) events.OnAdReceivedReward.Invoke(shown.info.adUnitIdentifier, shown.info);
    events.OnAdHidden.Invoke(shown.info.adUnitIdentifier, shown.info);
    spareShown_ = std::move(shown);
}

void Mediation::LoadBanner(AdKind kind) {
    BannerLoad& load = BannerLoadOf(kind);
    load.online = Network::IsReachable();
    load.filled = load.online && DrawFill(kind);
    // Capturing the slot by reference is sound because bannerLoads_ is a fixed array inside the
    // static Mediation, so its elements never move.
    detail::After(DrawLatency(), [&load] { Get().FinishBannerLoad(load); });
}

void Mediation::FinishBannerLoad(BannerLoad& load) {
    const AdKind kind = load.kind;
    const std::string& unit = kind == AdKind::Banner ? bannerUnit_ : mrecUnit_;
    if (unit.empty() || load.view != bannerViews_) return;  // the view went away meanwhile
    AdUnitEvents& events = EventsOf(kind);
    if (!load.filled) {
        events.OnAdLoadFailed.Invoke(unit, load.online ? ErrorInfo{kErrorNoFill, "no fill"}
                                                       : ErrorInfo{kErrorNoNetwork, "no network"});
    } else {
        // Every filled load draws a new revenue, so each refresh has its own amount; the placement
        // is empty.
        FillInfo(load.info, unit, {});
        events.OnAdLoaded.Invoke(unit, load.info);
        // The impression is paid only if the view is showing when its load completes. A hidden
        // view goes on refreshing without being paid.
        const bool shown = kind == AdKind::Banner ? bannerShowing_ : mrecShowing_;
        if (shown) events.OnAdRevenuePaid.Invoke(unit, load.info);
    }
    // Banners refresh on their own, and retry after a failure, at the same pace.
    detail::After(kBannerRefreshSeconds, [&load] {
        Mediation& self = Get();
        if (load.view == self.bannerViews_) self.LoadBanner(load.kind);
    });
}

void Mediation::CreateBanner(const std::string& adUnitId, BannerPosition) {
    // The first unit is kept until Reset; later calls are ignored, even with another id.
    if (!bannerUnit_.empty()) return;
    bannerUnit_ = adUnitId;
    BannerLoadOf(AdKind::Banner) = {AdKind::Banner, ++bannerViews_};
    LoadBanner(AdKind::Banner);
}

void Mediation::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    if (adUnitId == bannerUnit_) overlay::SetBannerBackground(color);
}

void Mediation::ShowBanner(const std::string& adUnitId) {
    // The second test is needed because an empty id would equal the empty bannerUnit_ of a banner
    // not yet created.
    if (adUnitId != bannerUnit_ || bannerUnit_.empty()) return;
    bannerShowing_ = true;
    if (Config().overlays) overlay::ShowBanner(true, Config().networkName);
}

void Mediation::HideBanner(const std::string& adUnitId) {
    if (adUnitId != bannerUnit_) return;
    bannerShowing_ = false;
    overlay::ShowBanner(false, {});
}

void Mediation::CreateMRec(const std::string& adUnitId, BannerPosition) {
    if (!mrecUnit_.empty() || adUnitId.empty()) {
        if (adUnitId.empty()) engine::Log::Warning("ad mediation: a medium rectangle needs an ad unit id");
        return;
    }
    mrecUnit_ = adUnitId;
    BannerLoadOf(AdKind::MRec) = {AdKind::MRec, ++bannerViews_};
    LoadBanner(AdKind::MRec);
}

// Draws no overlay; the flag decides whether FinishBannerLoad pays for an impression.
void Mediation::ShowMRec(const std::string& adUnitId) {
    if (adUnitId == mrecUnit_ && !mrecUnit_.empty()) mrecShowing_ = true;
}

void Mediation::HideMRec(const std::string& adUnitId) {
    if (adUnitId == mrecUnit_) mrecShowing_ = false;
}

// Outcomes are appended to those still waiting. After {true, false}, the first online load fills,
// the second fails and the third uses the fill rate. Banner refreshes use up their kind's outcomes
// too.
void Mediation::QueueLoadOutcomes(AdKind kind, std::vector<bool> outcomes) {
    for (bool o : outcomes) scripted_[static_cast<int>(kind)].push_back(o);
}

// Drops all listeners as well, so they must subscribe again. showSerial_ keeps counting, so an
// AutoFinish left from before cannot match a later show.
void Mediation::Reset() {
    overlay::HideFullScreen();
    overlay::ShowBanner(false, {});
    sdkKey_.clear();
    userId_.clear();
    initializing_ = initialized_ = false;
    configuration_ = {};
    loaded_.clear();
    loading_.clear();
    // Balances the NoteShown of an ad still on screen, so it must come before showing_ is emptied.
    if (showing_) FullScreenAds::NoteClosed();
    showing_.reset();
    for (auto& s : scripted_) s.clear();
    for (int& n : loadRequests_) n = 0;
    bannerUnit_.clear();
    mrecUnit_.clear();
    bannerShowing_ = mrecShowing_ = false;
    ++bannerViews_;
    OnSdkInitialized.Clear();
    for (AdUnitEvents* e : {&interstitial, &rewarded, &rewardedInterstitial, &banner, &mrec}) *e = AdUnitEvents{};
}

}  // namespace sdk
