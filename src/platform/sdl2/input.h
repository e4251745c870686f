#pragma once
// SDL events -> engine::Input. InputTranslator is pure translation (it calls no SDL function),
// so tests feed it hand-made SDL_Event structs without a window.
//
// - Fingers become pointers with small ids (the lowest free finger index), their normalised
//   positions turned into window pixels and then reference-canvas pixels.
// - The left mouse button is kMouseLeftPointer, the right one kMouseRightPointer (the game's
//   boost finger); the mouse moves a pointer only while its button is held. The mouse events SDL
//   makes up from touches are ignored, as are the touches it makes up from the mouse, so one
//   finger never counts twice.
// - Keys by position (scancode), so WASD stays under the left hand on any layout.
// - A game controller's left stick (y up, radial dead zone), right stick, triggers and buttons, the
//   D-pad and the shoulders among them (they move the menus' focus). A mouse moving with no button
//   held is noted (Input::NoteMouseMotion): the menus hide their focus ring.
// - What the window itself must do (quit, fullscreen, focus, size, controllers coming and going)
//   is returned as an action for the app.

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/input/input.h"
#include "engine/math.h"

namespace platform {

enum class InputAction {
    None,
    Quit,
    ToggleFullscreen,  // F11 or Alt+Enter
    FocusLost,         // pause the game
    FocusGained,
    WindowResized,      // re-read the window's size
    ControllerAdded,    // open the controller at `device` (a device index)
    ControllerRemoved,  // close the controller with instance id `device`
};

struct InputOutcome {
    InputAction action = InputAction::None;
    int device = -1;
};

class InputTranslator {
public:
    static constexpr int kMaxFingers = 10;
    static constexpr float kStickDeadZone = 0.15f;

    // Window size in points (mouse coordinates) and in pixels (what the renderer draws into).
    void SetWindowMetrics(engine::Vec2 points, engine::Vec2 pixels);

    InputOutcome Handle(const SDL_Event& event);

    // Ends every held pointer (Cancel), key and button: the window lost focus and will not hear
    // the releases.
    void ReleaseAll();

    // Removes a radial dead zone and rescales the rest to reach 1 at full tilt.
    static engine::Vec2 ApplyDeadZone(engine::Vec2 stick, float deadZone = kStickDeadZone);

private:
    engine::Vec2 MouseToReference(float x, float y) const;
    engine::Vec2 TouchToReference(float x, float y) const;
    void Pointer(int id, engine::PointerPhase phase, engine::Vec2 position);
    void HandleKey(const SDL_KeyboardEvent& key, bool down, InputOutcome& outcome);
    void SetKey(engine::Key key, bool down);
    void UpdateStick();
    void SetAxis(engine::PadAxis axis, float value);
    void ReleaseAxes();

    engine::Vec2 points_{540, 960};
    engine::Vec2 pixels_{540, 960};

    struct Finger {
        bool down = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        engine::Vec2 position;
    };
    std::array<Finger, kMaxFingers> fingers_{};
    bool mouseLeft_ = false;
    bool mouseRight_ = false;
    engine::Vec2 mouseLeftPos_, mouseRightPos_;
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> keys_{};
    std::array<bool, static_cast<std::size_t>(engine::PadButton::Count)> pad_{};
    std::array<float, static_cast<std::size_t>(engine::PadAxis::Count)> axes_{};
    engine::Vec2 rawStick_;
};

}  // namespace platform
