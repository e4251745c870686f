#pragma once
// Settings of the build: the ad mediation account key, the ad unit identifiers, the app-open ad
// units, the service server addresses and the version numbers. They belong to the build, never
// to the player's data, and each can be replaced when configuring the build
// (-DWRIGGLE_MEDIATION_SDK_KEY=..., and so on, passed as compile definitions); the values here
// are the studio's test account. None of them is ever written to a log.

#include <string_view>

#ifndef WRIGGLE_MEDIATION_SDK_KEY
#define WRIGGLE_MEDIATION_SDK_KEY \
    "INMPVjDrFmFJ-ElrJWg2nCM_J7AD6bt1lgNHCmLPQ4y8exxzVkg9V3pBg3dG4TIET_VfVppyA42_UI_U0RdB5P"
#endif
#ifndef WRIGGLE_INTERSTITIAL_AD_UNIT
#define WRIGGLE_INTERSTITIAL_AD_UNIT "ec45b58439dd4e63"
#endif
#ifndef WRIGGLE_REWARDED_AD_UNIT
#define WRIGGLE_REWARDED_AD_UNIT "9722877c9637b689"
#endif
#ifndef WRIGGLE_BANNER_AD_UNIT
#define WRIGGLE_BANNER_AD_UNIT "12e00a81d6e16d2a"
#endif
#ifndef WRIGGLE_APP_OPEN_AD_UNIT_1
#define WRIGGLE_APP_OPEN_AD_UNIT_1 "ca-app-pub-9442820007512414/0403530765"
#endif
#ifndef WRIGGLE_APP_OPEN_AD_UNIT_2
#define WRIGGLE_APP_OPEN_AD_UNIT_2 "ca-app-pub-9442820007512414/0605698194"
#endif
#ifndef WRIGGLE_APP_OPEN_AD_UNIT_3
#define WRIGGLE_APP_OPEN_AD_UNIT_3 "ca-app-pub-9442820007512414/2322235995"
#endif

namespace game::build {

// The mediation SDK's account key: 86 letters, digits, '-' and '_'.
inline constexpr std::string_view kMediationSdkKey = WRIGGLE_MEDIATION_SDK_KEY;
// Ad units: 16 lower-case hexadecimal digits each.
inline constexpr std::string_view kInterstitialAdUnitId = WRIGGLE_INTERSTITIAL_AD_UNIT;
inline constexpr std::string_view kRewardedAdUnitId = WRIGGLE_REWARDED_AD_UNIT;
inline constexpr std::string_view kBannerAdUnitId = WRIGGLE_BANNER_AD_UNIT;
// The rewarded-interstitial kind has no real unit; the medium rectangle none at all.
inline constexpr std::string_view kRewardedInterstitialAdUnitId = "rewarded-interstitial-unit-placeholder";
inline constexpr std::string_view kMRecAdUnitId = "";
// App-open ad units, tried in this order: the app-open SDK's 11-character prefix, a 16-digit
// publisher number, '/', a 10-digit unit number.
inline constexpr std::string_view kAppOpenAdUnitId1 = WRIGGLE_APP_OPEN_AD_UNIT_1;
inline constexpr std::string_view kAppOpenAdUnitId2 = WRIGGLE_APP_OPEN_AD_UNIT_2;
inline constexpr std::string_view kAppOpenAdUnitId3 = WRIGGLE_APP_OPEN_AD_UNIT_3;
// The mediation platform's name in the ad revenue events.
inline constexpr std::string_view kAdPlatformName = "wriggle_mediation";

// The in-game SDK's server base addresses (sandbox and real).
inline constexpr std::string_view kSdkSandboxServerUrl = "https://sandbox-api.wrigglestudio.example";
inline constexpr std::string_view kSdkServerUrl = "https://api.wrigglestudio.example";

// Version and store identity.
inline constexpr std::string_view kVersionName = "1.0.1";
inline constexpr int kVersionCode = 200001;
inline constexpr std::string_view kPackageName = "com.wrigglestudio.wrigglearena";
inline constexpr std::string_view kOpenLinkRate = "market://details?id=com.wrigglestudio.wrigglearena";
inline constexpr std::string_view kDefaultCampaign = "default_wriggle";

}  // namespace game::build
