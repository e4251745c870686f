#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"

namespace engine::ui {
namespace {
float& Current() {
    static float scale = 1;
    return scale;
}
}  // namespace

void CanvasScaler::SetScale(float scale) {
    const float held = std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : 1.0f;
    if (held == Current()) return;
    Current() = held;
    // Whoever lays out by the screen's size hears of it as of a resized window.
    Screen::OnChanged().Invoke();
}

float CanvasScaler::Scale() { return Current(); }

Vec2 CanvasScaler::LogicalSize() { return Screen::ReferenceSize() / Current(); }

}  // namespace engine::ui
