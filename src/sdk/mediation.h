#pragma once
// The simulated ad mediation SDK: interstitial, rewarded, rewarded-interstitial, banner and
// medium-rectangle units, with the load / ready / show calls and the notifications a phone's
// mediation SDK sends (loaded, load failed, displayed, failed to display, clicked, hidden,
// reward granted, revenue paid).
//
// A load answers after the configured latency: filled with the kind's fill rate (or the next
// scripted outcome), failed with "no fill" otherwise and with a network error while the
// network is off. A shown full-screen ad is an overlay in the window (ad_overlay.h): a rewarded
// video counts down rewarded_seconds before its close button grants the reward (closing earlier
// grants nothing), an interstitial can be closed after interstitial_close_delay seconds. With
// auto_finish (headless runs) a shown ad closes itself after auto_finish_seconds (a rewarded
// video after its countdown, unless watch_to_end is off). Each impression pays a revenue drawn
// from the configured range.
//
//   auto& max = sdk::Mediation::Get();
//   max.OnSdkInitialized.Subscribe([](const sdk::SdkConfiguration&) { ... }, this);
//   max.Initialize();
//   max.rewarded.OnRewardGranted.Subscribe([](const sdk::AdInfo& ad) { ... }, this);

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "sdk/services_config.h"

namespace sdk {

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

// Error codes of failed loads and displays.
inline constexpr int kErrorNoFill = 204;
inline constexpr int kErrorNoNetwork = -1009;
inline constexpr int kErrorNotReady = -23;
inline constexpr int kErrorAdShowing = -24;

struct SdkConfiguration {
    std::string countryCode;
};

enum class BannerPosition { BottomCenter, TopCenter };

// The notifications of one ad kind.
struct AdUnitEvents {
    engine::Event<const std::string&, const AdInfo&> OnAdLoaded;
    engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailed;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayed;
    engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailed;
    engine::Event<const std::string&, const AdInfo&> OnAdClicked;
    engine::Event<const std::string&, const AdInfo&> OnAdHidden;
    engine::Event<const std::string&, const AdInfo&> OnAdReceivedReward;  // rewarded kinds only
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
};

// A full-screen ad on screen.
struct ShownAd {
    AdKind kind = AdKind::Interstitial;
    AdInfo info;
    double shownAt = 0;    // real seconds of the world clock
    float closeAfter = 0;  // the close button works from then on (the reward's countdown)
};

class Mediation {
public:
    static Mediation& Get();

    engine::Event<const SdkConfiguration&> OnSdkInitialized;
    AdUnitEvents interstitial;
    AdUnitEvents rewarded;
    AdUnitEvents rewardedInterstitial;
    AdUnitEvents banner;
    AdUnitEvents mrec;

    void SetSdkKey(std::string key);
    void SetUserId(std::string userId);
    const std::string& UserId() const { return userId_; }
    // Starts the initialisation; OnSdkInitialized follows after init_latency. A second call
    // while initialising or initialised does nothing.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    const SdkConfiguration& Configuration() const { return configuration_; }

    // Full-screen kinds (Interstitial, Rewarded, RewardedInterstitial).
    void LoadAd(AdKind kind, const std::string& adUnitId);
    bool IsAdReady(AdKind kind, const std::string& adUnitId) const;
    // Shows the unit's loaded ad; a unit with nothing loaded, a show while another ad is on
    // screen or one the frequency cap refuses (full_screen.h) answers with "failed to display".
    // `playerAsked`: the show stands in for a reward the player asked for, so it is never capped.
    void ShowAd(AdKind kind, const std::string& adUnitId, const std::string& placement, bool playerAsked = false);

    // Banner and medium rectangle: created once, then loaded (and refreshed) by the SDK.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerShowing() const { return bannerShowing_; }
    void CreateMRec(const std::string& adUnitId, BannerPosition position);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    bool IsMRecShowing() const { return mrecShowing_; }

    // The full-screen ad on screen, if any.
    const std::optional<ShownAd>& Showing() const { return showing_; }
    // Seconds until the shown ad's close button works (0 once it does).
    float CloseCountdown() const;
    // The player taps the ad (opens the advertiser's page in a real SDK).
    void ClickShownAd();
    // The player taps close: a rewarded kind grants its reward when the countdown is over; then
    // the ad is hidden. Before the close button works it does nothing and answers false.
    bool CloseShownAd();
    // Closes at once without a reward (the player left the app during the video).
    void AbandonShownAd();

    // Tests: the next loads of `kind` fill (true) or fail (false) in this order before the fill
    // rate is consulted again.
    void QueueLoadOutcomes(AdKind kind, std::vector<bool> outcomes);
    // Load requests made for `kind` since the last reset.
    int LoadRequests(AdKind kind) const { return loadRequests_[static_cast<int>(kind)]; }
    const std::string& SdkKey() const { return sdkKey_; }

    void Reset();

private:
    Mediation() = default;
    AdUnitEvents& EventsOf(AdKind kind);
    bool DrawFill(AdKind kind);
    float DrawLatency() const;
    AdInfo MakeInfo(const std::string& adUnitId, const std::string& placement);
    // The same into an AdInfo that keeps its texts' capacity.
    void FillInfo(AdInfo& info, const std::string& adUnitId, std::string_view placement);
    // A banner or medium rectangle's load and refresh. The load's outcome is drawn when it is
    // asked for and kept in the view's slot until the latency is over; the slot also keeps the
    // paid impression's AdInfo, so a refresh in the middle of a match allocates nothing.
    struct BannerLoad {
        AdKind kind = AdKind::Banner;
        std::uint32_t view = 0;  // which creation of the view asked (a reset starts a new one)
        bool online = false;
        bool filled = false;
        AdInfo info;
    };
    BannerLoad& BannerLoadOf(AdKind kind) { return bannerLoads_[kind == AdKind::Banner ? 0 : 1]; }
    void LoadBanner(AdKind kind);
    void FinishBannerLoad(BannerLoad& load);
    void FinishShownAd(bool rewardEarned);

    std::string sdkKey_;
    std::string userId_;
    bool initializing_ = false;
    bool initialized_ = false;
    SdkConfiguration configuration_;
    // Units by kind and id, found from a view of the id without copying it.
    struct UnitLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const std::pair<int, A>& a, const std::pair<int, B>& b) const {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    static std::pair<int, std::string_view> UnitOf(AdKind kind, std::string_view adUnitId) {
        return {static_cast<int>(kind), adUnitId};
    }
    void AutoFinish(std::uint64_t serial);

    // A shown ad's "displayed" and "revenue paid" notifications reach the game at the next frame,
    // when the ad may already be closed or followed by another one: each show keeps what they
    // report in a slot of its own, and the delayed call only carries the show's serial. Slots
    // (and their texts' capacity) are reused, so an interstitial in the middle of a match
    // allocates nothing.
    struct DisplayNotice {
        std::uint64_t serial = 0;      // the show it reports; 0 once delivered
        std::uint64_t generation = 0;  // the services' generation it was made in
        bool delivering = false;       // its notifications are running (a nested show must not take it)
        AdKind kind = AdKind::Interstitial;
        AdInfo info;
    };
    DisplayNotice& FreeDisplayNotice();
    // Gives the spare record and the next free notice room for a loaded ad's texts, so that its
    // show only copies into room that exists.
    void ReserveShowRecords(const AdInfo& loaded);
    void DeliverDisplayNotice(std::uint64_t serial);

    // Loaded ads by kind and unit.
    std::map<std::pair<int, std::string>, AdInfo, UnitLess> loaded_;
    std::map<std::pair<int, std::string>, bool> loading_;
    std::optional<ShownAd> showing_;
    // The last closed ad's record: the next show fills it (keeping its texts' capacity) and moves
    // it on screen, and closing moves it back.
    ShownAd spareShown_;
    // A deque, so that a slot stays where it is while a notification run adds another.
    std::deque<DisplayNotice> displayNotices_;
    std::uint64_t showSerial_ = 0;
    bool autoFinishToEnd_ = false;  // how the shown ad closes itself with auto_finish
    std::deque<bool> scripted_[kAdKindCount];
    int loadRequests_[kAdKindCount] = {};
    std::string bannerUnit_;
    std::string mrecUnit_;
    bool bannerShowing_ = false;
    bool mrecShowing_ = false;
    BannerLoad bannerLoads_[2];      // the banner's, then the medium rectangle's
    std::uint32_t bannerViews_ = 0;  // creations of a banner or medium rectangle so far
};

}  // namespace sdk
