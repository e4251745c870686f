#include "engine/input/input.h"

#include <string>

namespace engine {
namespace {
struct State {
    std::vector<PointerEvent> pointers;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> pad{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> padDown{};
    Vec2 stick;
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
    if (down && !S().keys[i]) S().keysDown[i] = true;
    S().keys[i] = down;
}
void Input::SetPadButton(PadButton button, bool down) {
    auto i = static_cast<std::size_t>(button);
    if (down && !S().pad[i]) S().padDown[i] = true;
    S().pad[i] = down;
}
void Input::SetPadStick(Vec2 stick) { S().stick = stick; }
void Input::PushTextInput(const char* utf8) { S().text += utf8; }
void Input::NoteMouseMotion() { S().mouseMoved = true; }
void Input::BeginFrame() {
    S().mouseMoved = false;
    S().pointers.clear();
    S().keysDown.fill(false);
    S().padDown.fill(false);
    S().text.clear();
}
const std::vector<PointerEvent>& Input::PointerEvents() { return S().pointers; }
bool Input::GetKey(Key key) { return S().keys[static_cast<std::size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return S().keysDown[static_cast<std::size_t>(key)]; }
bool Input::GetPadButton(PadButton button) { return S().pad[static_cast<std::size_t>(button)]; }
bool Input::GetPadButtonDown(PadButton button) { return S().padDown[static_cast<std::size_t>(button)]; }
Vec2 Input::PadStick() { return S().stick; }
Vec2 Input::KeyboardStick() {
    Vec2 v;
    if (GetKey(Key::Left) || GetKey(Key::A)) v.x -= 1;
    if (GetKey(Key::Right) || GetKey(Key::D)) v.x += 1;
    if (GetKey(Key::Up) || GetKey(Key::W)) v.y += 1;
    if (GetKey(Key::Down) || GetKey(Key::S)) v.y -= 1;
    return v.SqrMagnitude() > 1 ? v.Normalized() : v;
}
const std::string& Input::TextInput() { return S().text; }
bool Input::MouseMovedThisFrame() { return S().mouseMoved; }
void Input::Reset() { S() = State{}; }

}  // namespace engine
