#pragma once
// What the player's taps and ads hand a running match, open to a replay: the revive buttons
// tapped (the offer's countdown stops), a revive granted, a power-up given for a watched ad, and
// the outcome of each rewarded ad the match asked for. The screens that hand these over call
// `MatchGrants::Note`; a recorder listens and writes them down, and playback hands them to the
// match itself on their recorded frames (no ad is shown while a replay plays).
// One listener at a time; none is set in normal play.
//
//   game::MatchGrants::Note(game::MatchGrant::PowerUp, static_cast<int>(BoosterType::Magnet));

#include <cstdint>

namespace game {

enum class MatchGrant : std::uint8_t {
    ReviveTapped = 0,  // a revive button was tapped: the offer's countdown stops
    Revive = 1,        // the revive is on its way (paid by ad or gold)
    PowerUp = 2,       // value: the BoosterType given
    AdOutcome = 3,     // value: 1 the rewarded ad granted its reward, 0 none could be shown
};

class MatchGrantListener {
public:
    virtual ~MatchGrantListener() = default;
    virtual void OnMatchGrant(MatchGrant grant, int value) = 0;
};

class MatchGrants {
public:
    static void Note(MatchGrant grant, int value = 0) {
        if (listener_) listener_->OnMatchGrant(grant, value);
    }
    static MatchGrantListener* Listener() { return listener_; }
    static void SetListener(MatchGrantListener* listener) { listener_ = listener; }

private:
    static inline MatchGrantListener* listener_ = nullptr;
};

}  // namespace game
