/*
 * Holds the orientation and window size, and maps points between the reference canvas and the
 * window. Both conversions go through ViewRect, which works the letterbox out afresh on each call,
 * so there is no cached rectangle to keep in step. Setters raise the change event only for a real
 * change.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    Vec2 window{540, 960};
    Event<> changed;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

Vec2 Screen::ReferenceSize() {
    return S().orientation == ScreenOrientation::Portrait ? Vec2{1080, 1920} : Vec2{1920, 1080};
}
ScreenOrientation Screen::Orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) {
    if (S().orientation == orientation) return;
    S().orientation = orientation;
    // Raised after the new value is stored, so listeners that query the screen see the new layout.
    S().changed.Invoke();
}
Vec2 Screen::WindowSize() { return S().window; }
void Screen::SetWindowSize(Vec2 pixels) {
    // A minimised or degenerate window keeps a usable size so nothing divides by zero.
    pixels.x = std::max(pixels.x, 1.0f);
    pixels.y = std::max(pixels.y, 1.0f);
    if (S().window == pixels) return;
    S().window = pixels;
    S().changed.Invoke();
}
void Screen::ViewRect(float& x, float& y, float& w, float& h) {
    Vec2 ref = ReferenceSize();
    Vec2 win = S().window;
    // The smaller ratio fits the whole canvas. A 1000 x 1000 window in portrait gives h = 1000, w
    // = 562.5 and side bars of x = 218.75.
    float scale = std::min(win.x / ref.x, win.y / ref.y);
    w = ref.x * scale;
    h = ref.y * scale;
    x = (win.x - w) * 0.5f;
    y = (win.y - h) * 0.5f;
}
Vec2 Screen::ReferenceToWindow(Vec2 p) {
    float x, y, w, h;
    ViewRect(x, y, w, h);
    Vec2 ref = ReferenceSize();
    return {x + p.x * w / ref.x, y + p.y * h / ref.y};
}
Vec2 Screen::WindowToReference(Vec2 p) {
    float x, y, w, h;
    ViewRect(x, y, w, h);
    Vec2 ref = ReferenceSize();
    // Not clamped: points on the letterbox bars come out negative or beyond the canvas size.
    return {(p.x - x) * ref.x / w, (p.y - y) * ref.y / h};
}
Event<>& Screen::OnChanged() { return S().changed; }

}  // namespace engine
