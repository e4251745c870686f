#pragma once
// The game's window: portrait, resizable, high-DPI aware, with a desktop-fullscreen toggle.
// Pixels are the drawable's pixels (on a high-DPI screen more than the window's points); the
// app reports them to engine::Screen, which letterboxes the portrait canvas into them.
//
// FramePacer keeps the loop at 60 frames a second when vsync does not already do it.

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/display_settings.h"
#include "engine/math.h"
#include "engine/render/screen.h"

namespace platform {

struct WindowOptions {
    int width = 540;  // window points
    int height = 960;
    bool fullscreen = false;  // desktop fullscreen
    bool hidden = false;      // tests and screenshots need no visible window
    std::string title = "Wriggle Arena";
};

class Window {
public:
    // SDL video must be initialised. Returns null (and logs) when no window can be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // Size in window points (what mouse coordinates are measured in).
    engine::Vec2 PointSize() const;
    // Size of the drawable in physical pixels.
    engine::Vec2 PixelSize() const;

    // Turns the window to the shape of `orientation` (landscape: wider than high) by swapping
    // its width and height, kept inside the display's usable area. A fullscreen or maximised
    // window keeps its size: the screen already letterboxes the view in it. True when the window
    // was asked for a new size.
    bool TurnTo(engine::ScreenOrientation orientation);

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsFullscreen() const;
    // Refresh rate of the display the window is on, 0 when unknown.
    int RefreshRate() const;

private:
    explicit Window(SDL_Window* window) : window_(window) {}
    SDL_Window* window_ = nullptr;
};

// The window size (points) that shows `orientation`: `size` itself when its shape already fits,
// else its width and height swapped, scaled down (keeping the shape) to fit `usable` when that is
// given (zero: no limit). Never below 160 points on a side, the window's minimum.
engine::Vec2 TurnedWindowSize(engine::Vec2 size, engine::ScreenOrientation orientation, engine::Vec2 usable = {});

// Sleeps away what is left of a frame's budget so that frames start at a steady cadence.
// A frame that ran late by more than a whole budget starts the cadence afresh instead of
// rushing the following frames to catch up.
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 60.0);

    // Given the time now (seconds, any monotonic origin) at the end of a frame, returns how
    // long to wait before the next frame starts, and moves the cadence on.
    double NextWait(double now);
    // NextWait on the steady clock, then sleeps that long.
    void Wait();
    double budget() const { return budget_; }
    // A new rate (frames per second, > 0); the cadence starts afresh.
    void SetRate(double framesPerSecond);

private:
    double budget_;
    double nextStart_ = 0;
    bool started_ = false;
};

// How a window keeps the player's frame-rate cap. Vsync is wanted where it cannot hold the game
// below the cap (uncapped-with-vsync, or a display at least as fast as the cap; never when the
// command line turned it off); the game paces itself unless vsync on a display of about the cap's
// rate already gives the cadence (pacing on top would only let the two clocks drift into
// dropped frames). An unknown refresh rate (0) counts as fast enough for vsync.
struct FramePacing {
    bool vsync = true;  // what to ask the renderer for
    double fps = 60;    // the pacer's rate; 0: not paced
};
FramePacing PacingFor(engine::FrameRateCap cap, bool vsyncAllowed, int refreshHz, bool vsyncActive);
// Whether the renderer should be asked for vsync under `cap` (before it is known to work).
bool WantsVsync(engine::FrameRateCap cap, bool vsyncAllowed, int refreshHz);

// Seconds on the steady clock since an arbitrary origin.
double SteadySeconds();

}  // namespace platform
