#pragma once
// EscapeState: something is in the way. The bot forgets its commands and steers the head with a
// smoothed turn rate away from what the feelers see (a straight-ahead hit turns it along the
// surface's normal, a side hit the other way, sometimes with a dash), until the way has been clear
// for 1 second (1.5 seconds right after entering); then it goes back to patrol. Once the way is
// clear the turn rate relaxes toward 0, so the head straightens out gradually.

#include "engine/object.h"
#include "game/bots/bot_state.h"

namespace game {

class EscapeState : public BotState {
public:
    static constexpr float kFirstWait = 1.5f;
    static constexpr float kClearWait = 1.0f;
    static constexpr float kSteerSmoothing = 0.05f;
    static constexpr float kRelaxSmoothing = 0.06f;
    static constexpr float kMadChance = 0.05f;

    static constexpr STATE kName = STATE::ESCAPE;

    explicit EscapeState(WormManager* worm);

    void Reset(WormManager* worm) override;
    void Enter() override;
    void Update() override;
    // Steers away from the first blocked feeler; whether a danger was seen.
    bool AvoidingSteer();

    float angularVel = 0;  // degrees per second, positive = counter-clockwise
    float yVel = 0;        // the smoothing's rate-of-change memory
    float waitTimes = kFirstWait;
    engine::Transform* headWorm = nullptr;
};

}  // namespace game
