/*
 * Drives a virtual SDL joystick from game-side button and stick values. Attach registers the
 * device, opens it and hands the open handle and its instance id to the object, which owns both
 * until its destructor closes and detaches them. In between, the setters convert their input with
 * ButtonFor and AxisValueFor and write it to that handle; a write SDL rejects is logged and not
 * reported to the caller.
 */
#include "platform/sdl2/virtual_pad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace platform {

std::unique_ptr<VirtualPad> VirtualPad::Attach() {
    // The empty braces zero every field not set below, so the optional callbacks stay null.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The standard layout: button i is SDL_CONTROLLER_BUTTON i and axis i SDL_CONTROLLER_AXIS i,
    // which is the mapping SDL gives a virtual game controller.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = kName;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        engine::Log::Warning(std::string("app: SDL refused the virtual game controller: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    // Attaching and opening are not enough: the device must also be recognised as a controller, or
    // no controller events would come from it.
    if (!joystick || !SDL_IsGameController(index)) {
        engine::Log::Warning(std::string("app: SDL refused the virtual game controller: ") +
                             (joystick ? "it is not taken as a game controller" : SDL_GetError()));
        if (joystick) SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(index);
        return nullptr;
    }
    engine::Log::Info(std::string("app: virtual game controller \"") + kName + "\" attached");
    // The instance id is kept instead of the index, because an index shifts when devices come and
    // go.
    return std::unique_ptr<VirtualPad>(new VirtualPad(joystick, SDL_JoystickInstanceID(joystick)));
}

VirtualPad::~VirtualPad() {
    SDL_JoystickClose(joystick_);
    // Other controllers may have come and gone since: the device index is looked up again.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // The instance id picks out this very device, and the loop stops once it is detached since
        // that changes the list being walked.
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_ && SDL_JoystickIsVirtual(i)) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

SDL_GameControllerButton VirtualPad::ButtonFor(engine::PadButton button) {
    using engine::PadButton;
    switch (button) {
        case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
        case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::DPadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DPadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DPadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DPadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::Count: break;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

Sint16 VirtualPad::AxisValueFor(float value) {
    // NaN would pass through the clamp and has no meaningful rounding; infinities also count as
    // centred, not as full tilt.
    if (!std::isfinite(value)) return 0;
    // Scaling by 32767 keeps both directions symmetric: -1 gives -32767, 0.5 gives 16383.5 and
    // rounds to 16384.
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

void VirtualPad::SetPadButton(engine::PadButton button, bool down) {
    const SDL_GameControllerButton b = ButtonFor(button);
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return;
    if (SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED) != 0)
        engine::Log::Warning(std::string("app: the virtual game controller's button was not set: ") + SDL_GetError());
}

// Full up, (0, 1), is written as y = -32767. If the x write fails, y is not attempted.
void VirtualPad::SetPadStick(engine::Vec2 stick) {
    // SDL's stick y points down, the game's up.
    if (SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, AxisValueFor(stick.x)) != 0 ||
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, AxisValueFor(-stick.y)) != 0)
        engine::Log::Warning(std::string("app: the virtual game controller's stick was not set: ") + SDL_GetError());
}

}  // namespace platform
