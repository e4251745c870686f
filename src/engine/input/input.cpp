/*
 * Keeps one shared snapshot of the input devices, which the platform's setters write and the
 * game's getters read. A frame must call BeginFrame first, then feed events, then read, because
 * BeginFrame drops the previous frame's edges, pointers and text. Held states and analogue values
 * carry over until a setter changes them.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/input/controls.h"

namespace engine {
namespace {
struct State {
    std::vector<PointerEvent> pointers;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> pad{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> padDown{};
    Vec2 stick, stickBefore;
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{}, axesBefore{};
    std::string text;
    bool mouseMoved = false;
    State() { pointers.reserve(64); }
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Input::PushPointer(const PointerEvent& e) { S().pointers.push_back(e); }
void Input::SetKey(Key key, bool down) {
    auto i = static_cast<std::size_t>(key);
    // Only a change from up to down makes an edge, so repeated down events while a key is held add
    // none. A press and release within one frame still leaves keysDown true, though keys is
    // already false.
    if (down && !S().keys[i]) S().keysDown[i] = true;
    S().keys[i] = down;
}
void Input::SetPadButton(PadButton button, bool down) {
    auto i = static_cast<std::size_t>(button);
    if (down && !S().pad[i]) S().padDown[i] = true;
    S().pad[i] = down;
}
void Input::SetPadStick(Vec2 stick) { S().stick = stick; }
void Input::SetPadAxis(PadAxis axis, float value) { S().axes[static_cast<std::size_t>(axis)] = value; }
void Input::PushTextInput(const char* utf8) { S().text += utf8; }
void Input::NoteMouseMotion() { S().mouseMoved = true; }
void Input::BeginFrame() {
    S().mouseMoved = false;
    S().pointers.clear();
    S().keysDown.fill(false);
    S().padDown.fill(false);
    S().text.clear();
    // Copied before the new frame's values arrive, so a threshold crossing can be seen: an axis at
    // 0.2 here and then set to 0.8 reads 0.2 before and 0.8 now, past 0.5 this frame.
    S().stickBefore = S().stick;
    S().axesBefore = S().axes;
}
// The reference is to the live list: PushPointer may reallocate it and BeginFrame empties it, so
// don't keep iterators across either.
const std::vector<PointerEvent>& Input::PointerEvents() { return S().pointers; }
// Key::Count, the empty binding slot, has no element here, so callers must skip it.
bool Input::GetKey(Key key) { return S().keys[static_cast<std::size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return S().keysDown[static_cast<std::size_t>(key)]; }
bool Input::GetPadButton(PadButton button) { return S().pad[static_cast<std::size_t>(button)]; }
bool Input::GetPadButtonDown(PadButton button) { return S().padDown[static_cast<std::size_t>(button)]; }
Vec2 Input::PadStick() { return S().stick; }
float Input::GetPadAxis(PadAxis axis) { return S().axes[static_cast<std::size_t>(axis)]; }
Vec2 Input::PadStickBefore() { return S().stickBefore; }
float Input::GetPadAxisBefore(PadAxis axis) { return S().axesBefore[static_cast<std::size_t>(axis)]; }
Vec2 Input::KeyboardStick() { return Controls::KeyboardSteer(); }
const std::string& Input::TextInput() { return S().text; }
bool Input::MouseMovedThisFrame() { return S().mouseMoved; }
// Held keys are forgotten too, so the next down event for one still held counts as a new press.
void Input::Reset() { S() = State{}; }

}  // namespace engine
