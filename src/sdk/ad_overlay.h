#pragma once
// What a shown ad looks like in the window: a full-screen overlay for interstitials, rewarded
// videos and app-open ads, and a strip at the bottom of the screen for the banner. Built from the
// engine's UI toolkit on a root canvas drawn above every screen of the game (sortingOrder
// kOverlaySortingOrder), with a picture painted here in code, a countdown and a close button.
// The objects survive scene loads and are rebuilt when the world changes.

#include <string>

#include "engine/math.h"
#include "sdk/mediation.h"

namespace sdk::overlay {

inline constexpr int kOverlaySortingOrder = 32000;

// The close button calls back into the SDK that showed the ad.
enum class FullScreenOwner { Mediation, AppOpen };

// Builds the full-screen overlay and the kind's picture ahead of the ad's show (a loaded ad
// calls it), hidden until shown, so that an ad shown in the middle of a match creates nothing.
void PrepareFullScreen(AdKind kind, const std::string& networkName);
void ShowFullScreen(const ShownAd& ad, FullScreenOwner owner = FullScreenOwner::Mediation);
void HideFullScreen();
bool IsFullScreenShown();
void ShowBanner(bool shown, const std::string& networkName);
bool IsBannerShown();
void SetBannerBackground(engine::Color color);

}  // namespace sdk::overlay
