#pragma once
// The screen as the game lays itself out on it. The game works on a reference canvas 1080 pixels
// wide in portrait (1920 high); the platform letterboxes it into the window and reports the
// window here. Landscape swaps the reference canvas to 1920 x 1080.

#include "engine/event.h"
#include "engine/math.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

class Screen {
public:
    // Reference canvas size in pixels for the current orientation.
    static Vec2 ReferenceSize();
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Window size in physical pixels and the letterboxed view inside it.
    static Vec2 WindowSize();
    static void SetWindowSize(Vec2 pixels);
    // Rectangle (x, y, w, h) of the reference canvas inside the window, in window pixels.
    static void ViewRect(float& x, float& y, float& w, float& h);
    static Vec2 ReferenceToWindow(Vec2 p);
    static Vec2 WindowToReference(Vec2 p);
    // Raised when the orientation or the window size changes.
    static Event<>& OnChanged();
};

}  // namespace engine
