#pragma once
// PauseController: the one authority over whether the game is paused. Each cause of a pause is a
// reason of its own, and the game runs again only once every reason has gone:
//
//   Ad        a full-screen ad is on screen (the SDKs say so the moment it comes up and goes)
//   Focus     the window lost its focus or was minimised
//   Overlay   the pause overlay is open (Escape, the match's pause button, a pad's Start)
//   Menu      a screen that pauses the game while it is open (the settings page)
//
// So an ad closing while the window is still unfocused does not resume the match, and focus
// coming back while the overlay is open leaves the match paused until the player resumes.
//
// Paused means: time scale 0 (game time, the fixed steps, game-time routines and timers stand
// still, and so do the tasks that count frames of game time — a frame without game time is not
// counted by the spawners, a boost's shedding, the bots' brains: the match clock, the revive
// countdown, the power-up bars, the spawners and every worm hold), the steering joystick off and
// its fingers forgotten, and the music ducked (the sound manager reads IsPaused). Resuming
// restores the time scale there was.
//
//   PauseController::Instance()->Set(PauseReason::Overlay, true);
//
// It sits on the game manager's object in the start scene and files itself in the world's
// services; the window's focus reaches it through OnApplicationPause.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/services.h"

namespace game {

enum class PauseReason : std::uint8_t { Ad = 0, Focus = 1, Overlay = 2, Menu = 3 };
inline constexpr int kPauseReasonCount = 4;
std::string_view ToString(PauseReason reason);

class PauseController : public engine::Component {
public:
    static PauseController* Instance() { return engine::CurrentService<PauseController>(); }

    // Leaves the SDKs' notification also when the world goes without destruction callbacks.
    ~PauseController() override;
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Adds or removes one reason; the game pauses with the first and resumes with the last.
    void Set(PauseReason reason, bool on);
    bool Has(PauseReason reason) const { return (reasons_ & Bit(reason)) != 0; }
    bool IsPaused() const { return reasons_ != 0; }
    // The reasons that hold the game now (bits: 1 << PauseReason).
    std::uint8_t Reasons() const { return reasons_; }

    // While a replay plays, the pause follows the recorded reasons only: the game's own Set calls
    // (an ad, the window's focus, the overlay, a menu) change nothing, and Drive sets them all.
    void SetDriven(bool driven) { driven_ = driven; }
    bool IsDriven() const { return driven_; }
    void Drive(std::uint8_t reasons);

    // Where the player's worm's head is while it is in the arena (nullptr when it is not): the
    // worms sit above core, so the start scene tells the pause how to find it. Unset, the report
    // shows no player's movement.
    std::function<const engine::Transform*()> playerHead;

    // Raised with true when the game pauses and false when it runs again.
    engine::Event<bool> OnPauseChanged;
    // Raised whenever a reason comes or goes (the overlay opens itself on a focus loss).
    engine::Event<PauseReason, bool> OnReasonChanged;

    // One pause from its first reason to its last: what a run's report shows to prove it held.
    struct Interval {
        std::uint8_t reasons = 0;            // every reason that came while it lasted (bits)
        double realStart = 0, realEnd = -1;  // real seconds; realEnd -1 while it lasts
        double gameStart = 0, gameEnd = 0;   // game time: equal when the pause held
        bool hadPlayer = false;              // a player's worm was in the arena as it began
        float playerMoved = 0;               // how far its head went meanwhile: 0 when it held
        engine::Vec3 playerAt;               // (where it was as the pause began)
    };
    static constexpr std::size_t kHistoryKept = 64;

    // What a run's report shows about the pauses.
    struct Figures {
        std::array<int, kPauseReasonCount> times{};  // how often each reason came
        int pauses = 0;                              // times the game went from running to paused
        double realSecondsPaused = 0;                // wall time spent paused (finished pauses)
        double gameSecondsPaused = 0;                // game time that passed while paused: 0 when it holds
        std::vector<Interval> history;               // the first kHistoryKept pauses
    };
    const Figures& figures() const { return figures_; }

private:
    static std::uint8_t Bit(PauseReason r) { return static_cast<std::uint8_t>(1u << static_cast<int>(r)); }
    void Apply(bool paused);
    // The player's head in the arena, if there is one.
    const engine::Transform* PlayerHead() const { return playerHead ? playerHead() : nullptr; }

    void Change(PauseReason reason, bool on);

    std::uint8_t reasons_ = 0;
    bool driven_ = false;
    float scaleBefore_ = 1;
    double pausedAtReal_ = 0;
    double pausedAtGame_ = 0;
    Figures figures_;
};

}  // namespace game
