#pragma once
// GameplayManager: the base of the mode controllers (Endless, Time, Treasure, Coop). One is built
// per match from the level scene's template for the chosen mode and lives until the scene is
// reloaded. The base shows the match's interface and the bots when the match starts, hides the
// interface when it ends, carries on after a revive and measures the time played (wall clock, so
// a pause counts as time played).

#include <chrono>

#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class GameplayManager : public engine::Component {
public:
    using Clock = std::chrono::system_clock;

    virtual void StartGameplay();
    // Lose and Win both stop the match: the interface goes away and the time played stops.
    virtual void Lose();
    virtual void Win();
    // Continues a match after a revive; the time spent dead does not count as time played.
    virtual void Revive();
    // Starts the same mode again at once after a reload (no lobby), then clears the retry flag.
    virtual void RetryGameplay();
    // Whole seconds played, from StartTime to Endtime (truncated).
    int GetTotalTimePlay() const;

    // The in-match interface, shown while the match runs.
    engine::Handle<engine::GameObject> levelCanvas;
    // Parent of the bots, hidden until the match starts (in Coop its first two children are the
    // two teams).
    engine::Handle<engine::GameObject> botParent;
    // Start-of-match boosters chosen in the mode selection.
    bool IsInvicible = false;
    bool IsLonger = false;
    Clock::time_point StartTime{};
    Clock::time_point Endtime{};

protected:
    void StopMatch();
};

}  // namespace game
