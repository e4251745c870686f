#pragma once
// What every full-screen ad shares, whichever SDK shows it (mediation's interstitial, rewarded
// and rewarded-interstitial units, the app-open ad): whether one is on screen, a notification
// when one comes up or goes away, and the publisher's frequency cap.
//
// The cap works as a network's dashboard setting does: after a full-screen ad closes, no
// interstitial, rewarded interstitial or app-open ad is shown for frequency_cap seconds (real
// time), whichever placement or unit asks; such a show answers "failed to display" with
// kErrorFrequencyCapped and the loaded ad stays loaded. A rewarded video, and any show made for a
// reward the player asked for, is never capped (it still counts as the last full-screen ad).
//
//   sdk::FullScreenAds::OnShowingChanged().Subscribe([](bool up) { ... }, this);
//   if (sdk::FullScreenAds::IsCapped(sdk::AdKind::Interstitial)) ...

#include "engine/event.h"
#include "sdk/services_config.h"

namespace sdk {

// The error code of a show refused by the frequency cap.
inline constexpr int kErrorFrequencyCapped = -25;

class FullScreenAds {
public:
    // Raised at once (not a frame later) with true as an ad comes up and false as it goes.
    static engine::Event<bool>& OnShowingChanged();
    static bool IsShowing();
    // Whether a show of `kind` now would be refused by the cap; never for Rewarded or for a show
    // the player asked for (`playerAsked`).
    static bool IsCapped(AdKind kind, bool playerAsked = false);
    // Real seconds until the cap lets the next capped kind through (0 when it does now).
    static float CapRemaining();

    // Called by the SDKs as their full-screen ads come up and go away.
    static void NoteShown();
    static void NoteClosed();
    // Forgets the last ad (the services were reset); keeps the subscribers.
    static void Reset();
};

}  // namespace sdk
