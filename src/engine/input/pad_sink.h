#pragma once
// Somewhere a controller's buttons and left stick can be set from outside the game, the way a
// player's hands set them: a scripted run hands its pad steps to one so that they travel the
// same road as a real controller (the platform's virtual controller) instead of going straight
// into Input. Nothing here knows of a particular backend.

#include "engine/input/input.h"
#include "engine/math.h"

namespace engine {

class PadSink {
public:
    virtual ~PadSink() = default;
    virtual void SetPadButton(PadButton button, bool down) = 0;
    // The left stick, each axis in [-1, 1], y up (as Input::SetPadStick).
    virtual void SetPadStick(Vec2 stick) = 0;
};

}  // namespace engine
