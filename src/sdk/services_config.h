#pragma once
// How the simulated phone services behave: ad fill per kind, load latency, the network, revenue
// per impression, where remote values come from, and whether shown ads close by themselves
// (headless runs). Everything random in the services draws from sdk::ServicesRng(), an
// engine::Rng seeded from `seed`: ads never move the game's own random sequence, so a match
// replays the same whatever the ads did.
//
// Settings come from a JSON file (--sdk-config FILE, an object of the keys below) and from
// key=value pairs (--sdk key=value, applied after the file):
//
//   seed=42                 fill.interstitial=0.8     fill.rewarded=1
//   fill.rewarded_interstitial=1  fill.banner=1  fill.mrec=1  fill.app_open=1
//   fill=0.5 (every kind)   latency=0.5..1.5 (seconds, or one number)
//   no_network=true         revenue=0.001..0.02 (per impression)
//   remote=FILE.json | remote=https://host/path   remote_ca=FILE.pem
//   promo_host=HOST[:PORT] (the cross-promotion server; none by default)   promo_ca=FILE.pem
//   promo_campaign=NAME (the campaign package id sent to it and put on store links)
//   promo_timeout=SECONDS (a request's whole time, 20 by default)
//   services_available=false   init_latency=0.3   fetch_latency=0.4
//   auto_finish=true (ads close by themselves)   auto_finish_seconds=2
//   watch_to_end=false (auto-finished rewarded videos are closed early)
//   rewarded_seconds=15   interstitial_close_delay=3   app_open_close_delay=2
//   country=US   network=SimNet   fetch_throttle=5 (fetches per hour)   overlays=false
//   frequency_cap=30 (seconds between two full-screen ads, whichever placement asks; 0: none)

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"

namespace sdk {

enum class AdKind : int { Interstitial = 0, Rewarded, RewardedInterstitial, Banner, MRec, AppOpen };
inline constexpr int kAdKindCount = 6;
std::string_view ToString(AdKind kind);

struct ServicesConfig {
    std::uint64_t seed = 1;
    std::array<float, kAdKindCount> fillRate{1, 1, 1, 1, 1, 1};
    float loadLatencyMin = 0.5f;
    float loadLatencyMax = 1.5f;
    float initLatency = 0.3f;
    float fetchLatency = 0.4f;
    bool noNetwork = false;
    double revenueMin = 0.001;
    double revenueMax = 0.02;
    // Empty: the remote service holds no values. A path: a JSON object of values (the designers'
    // file). https://...: fetched from that address.
    std::string remoteSource;
    std::string remoteCaFile;
    // The cross-promotion server's host (and port); empty: no server, the panel shows only what
    // an earlier run cached. Its answers are fetched over https from /api/cross_promotion.
    std::string promoHost;
    std::string promoCaFile;
    std::string promoCampaign = "default_wriggle";
    float promoTimeoutSeconds = 20;
    int fetchThrottlePerHour = 5;
    bool servicesAvailable = true;
    bool autoFinish = false;
    float autoFinishSeconds = 2;
    bool watchToEnd = true;
    float rewardedSeconds = 15;
    float interstitialCloseDelay = 3;
    float appOpenCloseDelay = 2;
    // The publisher's frequency cap: no interstitial, rewarded interstitial or app-open ad within
    // this many real seconds of the last full-screen ad closing (full_screen.h). A rewarded video
    // the player asked for is never capped.
    float frequencyCapSeconds = 30;
    std::string countryCode = "US";
    std::string networkName = "SimNet";
    // Draw the shown ads as overlays in the window.
    bool overlays = true;

    float Fill(AdKind kind) const { return fillRate[static_cast<int>(kind)]; }

    // One setting; false (with the reason in `error`) for an unknown key or a bad value, which
    // leaves the setting as it was.
    bool Apply(std::string_view key, std::string_view value, std::string& error);
    // "key=value".
    bool ApplyPair(std::string_view pair, std::string& error);
    // A JSON object of settings (numbers, booleans or texts); bad entries are logged and skipped.
    // False when the file cannot be read or is not a JSON object.
    bool LoadJsonFile(const std::filesystem::path& file, std::string& error);
};

// Takes --sdk-config FILE and --sdk key=value out of `args` (the rest stays, in order) and
// applies them to `config`: the file first, then the pairs. Each bad entry is logged; false and
// `error` when a flag lacks its value or the file is unusable.
bool ConsumeServicesArgs(std::vector<std::string>& args, ServicesConfig& config, std::string& error);

// The settings the services run with; Configure also reseeds ServicesRng().
void Configure(const ServicesConfig& config);
const ServicesConfig& Config();
engine::Rng& ServicesRng();

// Forgets every simulated service's state (loaded ads, shown ads, remote values in memory,
// recorded events) and applies `config`: a fresh run of the phone, for tests.
void ResetServices(const ServicesConfig& config = {});

}  // namespace sdk
