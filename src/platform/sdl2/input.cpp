/*
 * Takes one SDL event at a time and feeds what it means to engine::Input. Handle is the entry
 * point: it switches on the event type, looks codes up in the mapping functions, converts
 * positions and pushes the result, while anything the window must act on goes back in the
 * InputOutcome. The translator keeps its own record of what is held (fingers, mouse buttons, keys,
 * pad buttons, axes), and ReleaseAll reads that record to end those inputs when focus goes.
 * Positions are scaled with the sizes last given to SetWindowMetrics, so it must be called again
 * after the window changes size.
 */
#include "platform/sdl2/input.h"

#include <algorithm>
#include <optional>

#include "engine/render/screen.h"

namespace platform {
namespace {

// Three runs are mapped by offset, which holds only while Num1 to Num9, Keypad1 to Keypad9 and F1
// to F10 stay consecutive in engine::Key: SDL_SCANCODE_4 is three past SDL_SCANCODE_1 and so gives
// Num1 + 3. SDL places 0 after 9 in both rows, so the zeros are in the switch. A scancode with no
// match gives nullopt, and HandleKey sends nothing for it.
std::optional<engine::Key> KeyFor(SDL_Scancode code) {
    using engine::Key;
    // Letters and digits come in runs in both enums, apart from the few the game read first.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        // The index is the distance from SDL_SCANCODE_A, so the table has to stay in alphabetical
        // order: D is 3 past A and picks the fourth entry.
        static constexpr Key kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                           Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                           Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
        return kLetters[code - SDL_SCANCODE_A];
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDL_SCANCODE_KP_1));
    // Stops at F10; F11 and F12 are named in the switch, so they need not follow F10 in
    // engine::Key.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back button
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_KP_0: return Key::Keypad0;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
        case SDL_SCANCODE_GRAVE: return Key::Grave;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        default: return std::nullopt;
    }
}

// Buttons not listed, such as the guide button and the stick clicks, give nullopt and Handle
// passes over them.
std::optional<engine::PadButton> PadButtonFor(Uint8 button) {
    using engine::PadButton;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        default: return std::nullopt;
    }
}

// The left stick's axes are not here because Handle catches them first: they have to be joined
// into one vector before the dead zone is applied.
std::optional<engine::PadAxis> PadAxisFor(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_RIGHTX: return engine::PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return engine::PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return engine::PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return engine::PadAxis::TriggerRight;
        default: return std::nullopt;
    }
}

// SDL's range is lopsided, -32768 to 32767. Dividing by 32767 makes full right exactly 1, and full
// left about -1.00003, which the clamp brings back to -1.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// Both sizes are held at 1 or more, so a window reported as 0 wide cannot make MouseToReference
// divide by zero.
void InputTranslator::SetWindowMetrics(engine::Vec2 points, engine::Vec2 pixels) {
    points_ = {std::max(points.x, 1.0f), std::max(points.y, 1.0f)};
    pixels_ = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

// Mouse events count in window points, which are scaled up to pixels first. With 540 points and
// 1080 pixels across, x = 270 becomes 540 before WindowToReference sees it.
engine::Vec2 InputTranslator::MouseToReference(float x, float y) const {
    return engine::Screen::WindowToReference({x * pixels_.x / points_.x, y * pixels_.y / points_.y});
}

// SDL gives finger positions as a fraction of the window, so points play no part: 0.5 across 1080
// pixels is 540.
engine::Vec2 InputTranslator::TouchToReference(float x, float y) const {
    return engine::Screen::WindowToReference({x * pixels_.x, y * pixels_.y});
}

void InputTranslator::Pointer(int id, engine::PointerPhase phase, engine::Vec2 position) {
    engine::Input::PushPointer({id, phase, position});
}

// keys_ is written only here, together with the engine's own state, so ReleaseAll can trust it to
// list the keys the engine was told are down.
void InputTranslator::SetKey(engine::Key key, bool down) {
    keys_[static_cast<std::size_t>(key)] = down;
    engine::Input::SetKey(key, down);
}

void InputTranslator::HandleKey(const SDL_KeyboardEvent& key, bool down, InputOutcome& outcome) {
    // A held key makes SDL send further key-down events. Letting them through would also flip
    // fullscreen again and again while Alt+Enter or F11 is held.
    if (key.repeat) return;
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (enter && (key.keysym.mod & KMOD_ALT)) {
        // Alt+Enter is the window's, not a confirm for the game.
        if (down) outcome.action = InputAction::ToggleFullscreen;
        return;
    }
    // Unlike Alt+Enter, which has returned by now, F11 also goes on to the game as an ordinary
    // key.
    if (code == SDL_SCANCODE_F11 && down) outcome.action = InputAction::ToggleFullscreen;
    // The key's own state has to be stored before Shift is worked out from both sides below. With
    // both shifts held, letting go of the left one leaves RightShift true, so Shift stays down.
    if (std::optional<engine::Key> k = KeyFor(code)) SetKey(*k, down);
    // Either shift key also holds Shift, the one the menus read for Shift+Tab.
    if (code == SDL_SCANCODE_LSHIFT || code == SDL_SCANCODE_RSHIFT)
        SetKey(engine::Key::Shift, keys_[static_cast<std::size_t>(engine::Key::LeftShift)] ||
                                       keys_[static_cast<std::size_t>(engine::Key::RightShift)]);
}

// The last value sent is kept so that ReleaseAxes can tell which axes are away from rest.
void InputTranslator::SetAxis(engine::PadAxis axis, float value) {
    axes_[static_cast<std::size_t>(axis)] = value;
    engine::Input::SetPadAxis(axis, value);
}

// Axes already at 0 are passed over, so a resting pad causes no calls. The left stick is not
// covered: callers reset rawStick_ themselves.
void InputTranslator::ReleaseAxes() {
    for (std::size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i] != 0) SetAxis(static_cast<engine::PadAxis>(i), 0);
}

// rawStick_ keeps SDL's sign and the full range, and the dead zone is applied afresh from both
// axes whenever one of them changes. Storing the filtered value instead would lose the small part
// of one axis that counts once the other moves.
void InputTranslator::UpdateStick() { engine::Input::SetPadStick(ApplyDeadZone({rawStick_.x, -rawStick_.y})); }

// Works on the length of the vector, so the direction is kept. With a dead zone of 0.15, a length
// of 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5. The cap at 1 matters in the corners, where (1, 1)
// has a length of about 1.41. deadZone has to stay below 1 for the rescaling to make sense.
engine::Vec2 InputTranslator::ApplyDeadZone(engine::Vec2 stick, float deadZone) {
    float magnitude = stick.Magnitude();
    // The second test counts only for a negative deadZone, where a centred stick would pass the
    // first and be divided by its own zero length.
    if (magnitude <= deadZone || magnitude <= 0) return {};
    float scaled = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return stick * (scaled / magnitude);
}

// The outcome starts as None and stays so for events that only feed the engine, so the caller can
// act on whatever comes back without looking at the event again.
InputOutcome InputTranslator::Handle(const SDL_Event& event) {
    using engine::PointerPhase;
    InputOutcome outcome;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: outcome.action = InputAction::Quit; break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Held input is ended before the caller learns of the lost focus, so the game is
            // paused with nothing pressed.
            ReleaseAll();
            outcome.action = InputAction::FocusLost;
            break;
        case SDL_APP_DIDENTERFOREGROUND: outcome.action = InputAction::FocusGained; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Minimising can bring both events. The second ReleaseAll then finds nothing held
                // and sends nothing, but the caller is told FocusLost twice and has to bear that.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    ReleaseAll();
                    outcome.action = InputAction::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: outcome.action = InputAction::FocusGained; break;
                // One drag of the window's edge can bring both size events, so the caller may get
                // WindowResized more than once for the same size. A move to another display counts
                // as well, because the number of pixels per point can differ there.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: outcome.action = InputAction::WindowResized; break;
                default: break;
            }
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The pointer to the flag also serves below to tell which button this is. Other
            // buttons give null and are dropped.
            bool* held = b.button == SDL_BUTTON_LEFT    ? &mouseLeft_
                         : b.button == SDL_BUTTON_RIGHT ? &mouseRight_
                                                        : nullptr;
            // Ignoring a state already known keeps Down and Up in pairs: when ReleaseAll has
            // cancelled the pointer, the real release that arrives later is not sent as a second
            // ending.
            if (!held || *held == down) break;
            *held = down;
            const int id = held == &mouseLeft_ ? engine::kMouseLeftPointer : engine::kMouseRightPointer;
            // The position is stored as well as sent, because ReleaseAll has no event to take one
            // from when it cancels the pointer.
            engine::Vec2 p = MouseToReference(static_cast<float>(b.x), static_cast<float>(b.y));
            (held == &mouseLeft_ ? mouseLeftPos_ : mouseRightPos_) = p;
            Pointer(id, down ? PointerPhase::Down : PointerPhase::Up, p);
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) break;
            if (!mouseLeft_ && !mouseRight_) engine::Input::NoteMouseMotion();
            engine::Vec2 p = MouseToReference(static_cast<float>(m.x), static_cast<float>(m.y));
            // Both buttons can be held at once, in which case one motion moves two pointers.
            if (mouseLeft_) {
                mouseLeftPos_ = p;
                Pointer(engine::kMouseLeftPointer, PointerPhase::Move, p);
            }
            if (mouseRight_) {
                mouseRightPos_ = p;
                Pointer(engine::kMouseRightPointer, PointerPhase::Move, p);
            }
            break;
        }

        case SDL_FINGERDOWN: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse
            // The slot's index becomes the pointer's id and is free again once the finger lifts:
            // with fingers in 0, 1 and 2, lifting 1 makes the next touch 1.
            auto free = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& s) { return !s.down; });
            if (free == fingers_.end()) break;  // more fingers than a hand has: ignored
            free->down = true;
            free->touch = f.touchId;
            free->finger = f.fingerId;
            free->position = TouchToReference(f.x, f.y);
            Pointer(static_cast<int>(free - fingers_.begin()), PointerPhase::Down, free->position);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) break;
            // The down flag has to be part of the match, since a lifted finger leaves its old ids
            // behind in the slot.
            auto slot = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& s) {
                return s.down && s.touch == f.touchId && s.finger == f.fingerId;
            });
            if (slot == fingers_.end()) break;  // a finger that was down before we listened
            slot->position = TouchToReference(f.x, f.y);
            const bool up = event.type == SDL_FINGERUP;
            Pointer(static_cast<int>(slot - fingers_.begin()), up ? PointerPhase::Up : PointerPhase::Move,
                    slot->position);
            if (up) slot->down = false;
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event.key, event.type == SDL_KEYDOWN, outcome); break;
        // Text arrives apart from the keys, with the keyboard layout and input method already
        // applied, while HandleKey deals in key positions.
        case SDL_TEXTINPUT: engine::Input::PushTextInput(event.text.text); break;

        case SDL_CONTROLLERDEVICEADDED: outcome = {InputAction::ControllerAdded, event.cdevice.which}; break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Puts the pad back to rest without waiting for releases from a device that is gone.
            // The stick, axes and buttons are one record shared by all controllers, so the reset
            // covers them all.
            rawStick_ = {};
            UpdateStick();
            ReleaseAxes();
            for (std::size_t i = 0; i < pad_.size(); ++i)
                if (pad_[i]) {
                    pad_[i] = false;
                    engine::Input::SetPadButton(static_cast<engine::PadButton>(i), false);
                }
            outcome = {InputAction::ControllerRemoved, event.cdevice.which};
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                rawStick_.x = AxisValue(event.caxis.value);
                UpdateStick();
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                rawStick_.y = AxisValue(event.caxis.value);
                UpdateStick();
            } else if (std::optional<engine::PadAxis> axis = PadAxisFor(event.caxis.axis)) {
                // SDL's y grows downwards; the game's stick grows up. Triggers rest at 0.
                float v = AxisValue(event.caxis.value);
                if (*axis == engine::PadAxis::RightY) v = -v;
                if (*axis == engine::PadAxis::TriggerLeft || *axis == engine::PadAxis::TriggerRight)
                    v = std::max(0.0f, v);
                SetAxis(*axis, v);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (std::optional<engine::PadButton> button = PadButtonFor(event.cbutton.button)) {
                const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
                pad_[static_cast<std::size_t>(*button)] = down;
                engine::Input::SetPadButton(*button, down);
            }
            break;
        default: break;
    }
    return outcome;
}

// Goes through the recorded state, sends an ending for what is held and clears the record on the
// way, so calling it twice in a row sends nothing more. Cancel, as opposed to Up, keeps a lost
// focus apart from a finger that was really lifted.
void InputTranslator::ReleaseAll() {
    using engine::PointerPhase;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down) {
            Pointer(static_cast<int>(i), PointerPhase::Cancel, fingers_[i].position);
            fingers_[i].down = false;
        }
    if (mouseLeft_) Pointer(engine::kMouseLeftPointer, PointerPhase::Cancel, mouseLeftPos_);
    if (mouseRight_) Pointer(engine::kMouseRightPointer, PointerPhase::Cancel, mouseRightPos_);
    mouseLeft_ = mouseRight_ = false;
    // Shift has its own slot in keys_, so this loop lets it go too, without the joining of both
    // sides done in HandleKey.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i]) SetKey(static_cast<engine::Key>(i), false);
    for (std::size_t i = 0; i < pad_.size(); ++i)
        if (pad_[i]) {
            pad_[i] = false;
            engine::Input::SetPadButton(static_cast<engine::PadButton>(i), false);
        }
    // Compares the raw value, so a stick that was already centred causes no call.
    if (rawStick_ != engine::Vec2{}) {
        rawStick_ = {};
        UpdateStick();
    }
    ReleaseAxes();
}

}  // namespace platform
