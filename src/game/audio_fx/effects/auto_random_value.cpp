/*
 * Waits for a share of an animation state's length, then writes a random integer into the
 * animation's parameters and optionally fires a trigger. OnStateEnter restarts the wait, and
 * TriggerStep checks the stop conditions when it ends.
 */
#include "game/audio_fx/effects/auto_random_value.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"

namespace game {

void AutoRandomValue::OnStateEnter(float stateLength) {
    shouldStop = false;
    if (wait_) StopCoroutine(wait_);
    wait_ = {};
    if (!isActiveAndEnabled()) return;
    // A 2 s state with a share of 0.5 waits 1 s; a negative product becomes no wait.
    const float seconds = std::max(0.0f, stateLength * percentCompleteBeforeCallTrigger);
    wait_ = StartCoroutine(IEWaitThenTrigger(seconds));
}

engine::Routine AutoRandomValue::IEWaitThenTrigger(float seconds) {
    // Real time: a paused game still gets its idle variations.
    co_await engine::WaitForSecondsRealtime(seconds);
    wait_ = {};
    TriggerStep();
}

void AutoRandomValue::TriggerStep() {
    // Checked after the wait because OnStateMachineExit only sets the flag and leaves the
    // coroutine running.
    if (!animator || shouldStop) return;
    if (animator->GetInteger(valueParameter) == stopValue) return;
    const int lo = std::min(minValue, maxValue);
    const int hi = std::max(minValue, maxValue);
    // The upper bound is exclusive, hence hi + 1: bounds 1 and 3, in either order, give 1, 2 or 3.
    // The value is set before the trigger so the transition can already read it.
    animator->SetInteger(valueParameter, engine::Random::Range(lo, hi + 1));
    if (!transitionParameter.empty()) animator->SetTrigger(transitionParameter);
}

void AutoRandomValue::OnStateMachineExit() { shouldStop = true; }

void AutoRandomValue::OnEnable() { shouldStop = false; }

void AutoRandomValue::OnDisable() {
    shouldStop = true;
    if (wait_) StopCoroutine(wait_);
    wait_ = {};
}

}  // namespace game
