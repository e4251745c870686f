#pragma once
// Input as the game sees it: pointers (fingers or the mouse) with ids and phases, a few keys, and
// a game controller's stick and buttons. The platform feeds raw events in before each frame;
// the UI's event system takes the pointers that land on it, the rest reach the world (the joystick).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

// Pointer ids: fingers use their own small ids; the mouse uses these.
inline constexpr int kMouseLeftPointer = 1000;
inline constexpr int kMouseRightPointer = 1001;

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // reference-canvas pixels (1080 wide in portrait), origin top-left, y down
};

// Keys by position on the keyboard (a US layout names them). The first ones are the keys the
// game has always read; the rest are there so that a player can bind them (controls.h).
// clang-format off
enum class Key : std::uint8_t {
    Left, Right, Up, Down, W, A, S, D, Space, Escape, Enter, Backspace, Tab, F11,
    B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Grave, Comma, Period, Slash,
    Insert, Delete, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F12,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    Shift,  // either shift key, set beside LeftShift / RightShift (Shift+Tab walks the menu focus back)
    Count
};
// clang-format on

// The D-pad and the shoulder buttons move the menu focus (ui::FocusNavigator); in a match the
// left stick steers and A boosts.
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Start,
    Back,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftShoulder,
    RightShoulder,
    Count
};

// A controller's analogue axes besides the left stick (which SetPadStick / PadStick carry):
// the right stick (y up) in [-1, 1] and the triggers in [0, 1].
enum class PadAxis : std::uint8_t { RightX, RightY, TriggerLeft, TriggerRight, Count };

class Input {
public:
    // --- fed by the platform, before the frame ---
    static void PushPointer(const PointerEvent& e);
    static void SetKey(Key key, bool down);
    static void SetPadButton(PadButton button, bool down);
    static void SetPadStick(Vec2 stick);  // left stick, each axis in [-1, 1], y up
    static void SetPadAxis(PadAxis axis, float value);
    static void PushTextInput(const char* utf8);
    // The mouse moved with no button held (no pointer event): the menus hide their focus ring.
    static void NoteMouseMotion();
    static void BeginFrame();  // clears the per-frame edges

    // --- read by the game ---
    // Pointer events that arrived since the last BeginFrame, in order.
    static const std::vector<PointerEvent>& PointerEvents();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static Vec2 PadStick();
    static float GetPadAxis(PadAxis axis);
    // The left stick and the axes as they were when the frame began (edges of analogue inputs).
    static Vec2 PadStickBefore();
    static float GetPadAxisBefore(PadAxis axis);
    // Keyboard steering as a vector of length at most 1, y up: the keys bound to the steering
    // actions (arrows and WASD unless the player rebound them; see controls.h).
    static Vec2 KeyboardStick();
    static const std::string& TextInput();
    static bool MouseMovedThisFrame();

    static void Reset();
};

}  // namespace engine
