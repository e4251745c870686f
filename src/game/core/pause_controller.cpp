/*
 * Keeps the causes of a pause as bits in reasons_ and freezes or restores the time scale when that
 * set stops or starts being empty. Ads, window focus and other callers come in through Set, a
 * replay through Drive; both end in Change, which flips one bit and calls Apply only when the
 * paused state really turns. Apply also keeps the figures for the report.
 */
#include "game/core/pause_controller.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "sdk/full_screen.h"

namespace game {

std::string_view ToString(PauseReason reason) {
    switch (reason) {
        case PauseReason::Ad: return "ad";
        case PauseReason::Focus: return "focus";
        case PauseReason::Overlay: return "overlay";
        case PauseReason::Menu: return "menu";
    }
    return "?";
}

PauseController::~PauseController() { sdk::FullScreenAds::OnShowingChanged().Unsubscribe(this); }

void PauseController::Awake() {
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second PauseController was created; it removes itself");
        // Only the component is removed, not its object, which it shares with others. The return
        // keeps the duplicate from subscribing to the ads.
        world().Destroy(this);
        return;
    }
    // The callback holds a raw this, so it must be unsubscribed before the object dies; the second
    // argument is the key Unsubscribe uses.
    sdk::FullScreenAds::OnShowingChanged().Subscribe([this](bool up) { Set(PauseReason::Ad, up); }, this);
    // An ad already up (an app-open ad shown before the game was built) counts too.
    if (sdk::FullScreenAds::IsShowing()) Set(PauseReason::Ad, true);
}

void PauseController::OnDestroy() {
    sdk::FullScreenAds::OnShowingChanged().Unsubscribe(this);
    // A rejected duplicate gets here too; the check stops it from resuming the game or
    // unregistering the real controller.
    if (world().services().Get<PauseController>() == this) {
        if (IsPaused()) engine::Time::SetTimeScale(scaleBefore_);
        world().services().Unregister(this);
    }
}

void PauseController::OnApplicationPause(bool paused) { Set(PauseReason::Focus, paused); }

void PauseController::Set(PauseReason reason, bool on) {
    if (!driven_) Change(reason, on);
}

void PauseController::Drive(std::uint8_t reasons) {
    // New reasons first, then the ones gone: a pause handed from one reason to another holds.
    for (int r = 0; r < kPauseReasonCount; ++r)
        if (reasons & Bit(static_cast<PauseReason>(r))) Change(static_cast<PauseReason>(r), true);
    // With Ad held (1) and reasons 4 (Overlay), the first loop gives 5 and this one 4; the set is
    // never empty between them, so nothing resumes.
    for (int r = 0; r < kPauseReasonCount; ++r)
        if (!(reasons & Bit(static_cast<PauseReason>(r)))) Change(static_cast<PauseReason>(r), false);
}

void PauseController::Change(PauseReason reason, bool on) {
    const std::uint8_t bit = Bit(reason);
    // Reasons are not counted: setting one twice changes nothing, and a single false removes it.
    if (((reasons_ & bit) != 0) == on) return;
    const bool wasPaused = IsPaused();
    reasons_ = on ? static_cast<std::uint8_t>(reasons_ | bit) : static_cast<std::uint8_t>(reasons_ & ~bit);
    if (on) ++figures_.times[static_cast<std::size_t>(reason)];
    // A reason joining a running pause is added to its open interval, marked by a negative
    // realEnd. The first reason is recorded by Apply instead.
    if (on && wasPaused && !figures_.history.empty() && figures_.history.back().realEnd < 0)
        figures_.history.back().reasons |= bit;
    engine::Log::Info(std::string("pause: ") + (on ? "+" : "-") + std::string(ToString(reason)) +
                      (IsPaused() ? " (paused)" : " (running)"));
    if (wasPaused != IsPaused()) Apply(IsPaused());
    OnReasonChanged.Invoke(reason, on);
}

void PauseController::Apply(bool paused) {
    const engine::FrameClock& clock = world().clock();
    GameManager* gm = GameManager::Instance();
    const engine::Transform* head = PlayerHead();
    if (paused) {
        ++figures_.pauses;
        pausedAtReal_ = clock.realTime;
        pausedAtGame_ = clock.gameTime;
        if (figures_.history.size() < kHistoryKept) {
            Interval interval;
            interval.reasons = reasons_;
            interval.realStart = clock.realTime;
            interval.gameStart = clock.gameTime;
            interval.hadPlayer = head != nullptr;
            if (head) interval.playerAt = head->position();
            figures_.history.push_back(interval);
        }
        // Runs only for the first reason, so the scale saved is the running one and not the 0 set
        // next.
        scaleBefore_ = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
        // The fingers on the stick are forgotten: a finger still down when the game resumes
        // steers only once it is put down again.
        if (gm) gm->SetJoystickActive(false);
    } else {
        figures_.realSecondsPaused += clock.realTime - pausedAtReal_;
        figures_.gameSecondsPaused += clock.gameTime - pausedAtGame_;
        // Once kHistoryKept pauses are stored, the last one is already closed and stays untouched;
        // only the totals above go on growing.
        if (!figures_.history.empty() && figures_.history.back().realEnd < 0) {
            Interval& interval = figures_.history.back();
            interval.realEnd = clock.realTime;
            interval.gameEnd = clock.gameTime;
            // Straight-line distance between the head's two positions, measured only if there was
            // a head at both ends.
            if (interval.hadPlayer && head)
                interval.playerMoved = engine::Vec3::Distance(head->position(), interval.playerAt);
        }
        // A scale of 0.5 comes back as 0.5; one that was already 0 becomes 1, so the game doesn't
        // stay frozen.
        engine::Time::SetTimeScale(scaleBefore_ > 0 ? scaleBefore_ : 1);
        if (gm) gm->SetJoystickActive(true);
    }
    // Raised last, so listeners find the new time scale and joystick state in place.
    OnPauseChanged.Invoke(paused);
}

}  // namespace game
