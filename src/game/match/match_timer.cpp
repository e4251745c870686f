/*
 * Turns frame time into whole elapsed seconds, and each new second into fresh text, a flash near
 * the end and finally the timeout. Update gathers time in timePass and moves it into second, from
 * which the text and the time left are derived. Flashes run as coroutines beside the count and
 * touch only the colour.
 */
#include "game/match/match_timer.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/level_manager.h"

namespace game {

std::string FormatMatchTime(int remainingSeconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%dm %02ds", remainingSeconds / 60, remainingSeconds % 60);
    return text;
}

void Timer::Start() { UpdateTimeText(); }

void Timer::Update() {
    if (second >= timeLimit) return;
    // A 2.5 s frame starting from timePass 0 counts one second and leaves 1.5, so the next frame
    // counts another and no shown value is skipped.
    timePass += engine::Time::DeltaTime();
    if (timePass < 1) return;
    // At most one second per frame; what a long frame leaves over carries to the next frames.
    timePass -= 1;
    ++second;
    UpdateTimeText();
    if (second == timeLimit) {
        if (LevelManager* level = LevelManager::SharedInstance())
            level->EndGame(LevelResult::Timeout);
        else
            engine::Log::Error("The match timer ran out but no LevelManager is loaded");
    }
}

void Timer::UpdateTimeText() {
    int remaining = timeLimit - second;
    timerText = FormatMatchTime(remaining);
    if (remaining <= 10 && gameObject()->activeInHierarchy()) StartCoroutine(WarningRoutine(1.0f));
}

void Timer::ResetTimer() {
    second = 0;
    timePass = 0;
    UpdateTimeText();
    gameObject()->SetActive(false);
    backgroundTimer = engine::Color::White();
}

engine::Routine Timer::WarningRoutine(float duration) {
    const engine::Color white = engine::Color::White();
    float t = 0;
    while (t < duration) {
        float q = t / duration;
        // Both halves meet in full red at q = 0.5; q = 0.25 and q = 0.75 each give an even mix.
        backgroundTimer = q < 0.5f ? engine::Color::Lerp(white, kWarningColor, 2 * q)
                                   : engine::Color::Lerp(kWarningColor, white, 2 * q - 1);
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
    }
    backgroundTimer = white;
}

}  // namespace game
