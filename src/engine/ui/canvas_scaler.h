#pragma once
// The interface scale: how large every canvas's elements are drawn, for big and small screens
// (80 % to 120 %: beyond that the match's interface, laid out for the portrait phone, crowds).
//
// A root canvas is laid out on a logical canvas of the reference size divided by the scale and
// then drawn scaled up (or down) to the whole reference canvas. Elements anchored to an edge or a
// corner stay there and stretched ones still fill it, so a layout stays inside the screen; only
// fixed sizes grow or shrink. Pointers keep landing in reference pixels (hit tests go through the
// same scale). The world (arena, worms) is not scaled.
//
//   engine::ui::CanvasScaler::SetScale(1.2f);  // 120 %
//   engine::Vec2 size = engine::ui::CanvasScaler::LogicalSize();  // 900 x 1600 in portrait

#include "engine/math.h"

namespace engine::ui {

class CanvasScaler {
public:
    static constexpr float kMinScale = 0.8f;
    static constexpr float kMaxScale = 1.2f;

    // Held to [kMinScale, kMaxScale]; NaN keeps 1.
    static void SetScale(float scale);
    static float Scale();
    // The size a root canvas is laid out on: the reference size over the scale.
    static Vec2 LogicalSize();
};

}  // namespace engine::ui
