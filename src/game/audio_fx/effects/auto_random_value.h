#pragma once
// AutoRandomValue: an animation-state behaviour that picks random idle variations. Some time
// into each state (a share of the state's length, in real time so a pause does not hold it) it
// sets an integer parameter of the animation to a random value in [minValue, maxValue] and fires
// the transition trigger — unless the parameter holds stopValue or the behaviour was told to
// stop (the state machine was left, or the behaviour disabled).
//
// The animation that plays the states calls OnStateEnter / OnStateMachineExit.

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/core/animator_parameters.h"

namespace game {

class AutoRandomValue : public engine::Component {
public:
    std::string valueParameter;
    int minValue = 0;
    int maxValue = 0;
    int stopValue = 0;
    std::string transitionParameter;
    float percentCompleteBeforeCallTrigger = 0;
    bool shouldStop = false;

    // The animation whose parameters are set.
    AnimatorParameters* animator = nullptr;

    void OnStateEnter(float stateLength);
    void OnStateMachineExit();
    void OnEnable() override;
    void OnDisable() override;

    // The step run after the wait; public for the animation's own use.
    void TriggerStep();

private:
    engine::Routine IEWaitThenTrigger(float seconds);
    engine::RoutineHandle wait_{};
};

}  // namespace game
