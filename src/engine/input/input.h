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

enum class Key : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Enter,
    Backspace,
    Tab,
    F11,
    Shift,  // either shift key (Shift+Tab walks the menu focus backwards)
    Count
};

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

class Input {
public:
    // --- fed by the platform, before the frame ---
    static void PushPointer(const PointerEvent& e);
    static void SetKey(Key key, bool down);
    static void SetPadButton(PadButton button, bool down);
    static void SetPadStick(Vec2 stick);  // left stick, each axis in [-1, 1], y up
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
    // Keyboard steering (arrows / WASD) as a vector of length at most 1, y up.
    static Vec2 KeyboardStick();
    static const std::string& TextInput();
    static bool MouseMovedThisFrame();

    static void Reset();
};

}  // namespace engine
