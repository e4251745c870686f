#include "sdk/full_screen.h"

#include <algorithm>

#include "sdk/runtime.h"

namespace sdk {

namespace {
struct State {
    int showing = 0;          // full-screen ads on screen (one, in practice)
    bool anyClosed = false;   // an ad has closed since start or the last reset
    double lastClosedAt = 0;  // real seconds of the world clock
    engine::Event<bool> changed;
};

State& S() {
    static State state;
    return state;
}
}  // namespace

engine::Event<bool>& FullScreenAds::OnShowingChanged() { return S().changed; }

bool FullScreenAds::IsShowing() { return S().showing > 0; }

float FullScreenAds::CapRemaining() {
    State& s = S();
    const float cap = Config().frequencyCapSeconds;
    if (!s.anyClosed || cap <= 0) return 0;
    const double now = detail::Now();
    // A clock that went back belongs to another world (a new run in the same process): the last
    // ad was not seen in this one.
    if (now < s.lastClosedAt) {
        s.anyClosed = false;
        return 0;
    }
    return static_cast<float>(std::max(0.0, s.lastClosedAt + cap - now));
}

bool FullScreenAds::IsCapped(AdKind kind, bool playerAsked) {
    if (playerAsked || kind == AdKind::Rewarded) return false;
    if (IsShowing()) return false;  // the SDKs refuse a second ad on screen with their own error
    return CapRemaining() > 0;
}

void FullScreenAds::NoteShown() {
    ++S().showing;
    S().changed.Invoke(true);
}

void FullScreenAds::NoteClosed() {
    State& s = S();
    if (s.showing == 0) return;
    --s.showing;
    s.anyClosed = true;
    s.lastClosedAt = detail::Now();
    s.changed.Invoke(false);
}

void FullScreenAds::Reset() {
    State& s = S();
    const bool wasShowing = s.showing > 0;
    s.showing = 0;
    s.anyClosed = false;
    s.lastClosedAt = 0;
    if (wasShowing) s.changed.Invoke(false);
}

}  // namespace sdk
