#pragma once
// Timer: the match clock of the Time and Treasure modes. It counts whole seconds of game time,
// shows the time left as "2m 00s", pulses its background white → red → white once per shown
// second over the last ten seconds, and ends the match with Timeout when the time is up.
//
// It keeps the text and the background colour it shows; the match interface draws them.

#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace game {

class Timer : public engine::Component {
public:
    static constexpr engine::Color kWarningColor{1, 0, 0, 1};

    void Start() override;
    void Update() override;

    // Shows the time left; from ten seconds left on, each call starts one flash.
    void UpdateTimeText();
    // Back to the full time, hidden, background white; the mode shows it again.
    void ResetTimer();
    int RemainingSeconds() const { return timeLimit - second; }

    // Length of the match in seconds.
    int timeLimit = 120;
    // The text shown, e.g. "1m 05s".
    std::string timerText;
    // Colour of the timer's background image.
    engine::Color backgroundTimer = engine::Color::White();
    // Whole seconds elapsed, and the time gathered towards the next one.
    int second = 0;
    float timePass = 0;

private:
    engine::Routine WarningRoutine(float duration);
};

// "{minutes}m {seconds:D2}s".
std::string FormatMatchTime(int remainingSeconds);

}  // namespace game
