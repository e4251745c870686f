#pragma once
// A game controller that exists only in SDL: attached through SDL's virtual joystick with the
// standard controller layout (SDL_CONTROLLER_BUTTON_* buttons, SDL_CONTROLLER_AXIS_* axes), so
// SDL maps it as a game controller, announces it with SDL_CONTROLLERDEVICEADDED and sends its
// buttons and stick as controller events. The app opens it like any controller that is plugged
// in, and a script's pad steps set it (engine::PadSink), so they reach the game through SDL's
// event queue and the InputTranslator exactly as a player's pad would.
//
// Needs SDL's game controller subsystem running; detached when destroyed (before that
// subsystem is shut down).

#include <SDL.h>

#include <memory>

#include "engine/input/pad_sink.h"

namespace platform {

class VirtualPad final : public engine::PadSink {
public:
    static constexpr const char* kName = "Wriggle Arena virtual controller";

    // Null, after logging SDL's reason, when SDL refuses the device.
    static std::unique_ptr<VirtualPad> Attach();
    ~VirtualPad() override;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void SetPadButton(engine::PadButton button, bool down) override;
    void SetPadStick(engine::Vec2 stick) override;

    SDL_JoystickID instanceId() const { return instance_; }

    // The SDL controller button of a game button; SDL_CONTROLLER_BUTTON_INVALID for Count.
    static SDL_GameControllerButton ButtonFor(engine::PadButton button);
    // A stick axis in [-1, 1] as SDL's axis value (out of range clamped).
    static Sint16 AxisValueFor(float value);

private:
    VirtualPad(SDL_Joystick* joystick, SDL_JoystickID instance) : joystick_(joystick), instance_(instance) {}

    SDL_Joystick* joystick_;
    SDL_JoystickID instance_;
};

}  // namespace platform
