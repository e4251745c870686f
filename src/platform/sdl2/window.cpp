#include "platform/sdl2/window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "engine/log.h"

namespace platform {
namespace {
// The smallest side a window may be dragged (or turned) to.
constexpr float kMinimumSide = 160;
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // Odd sizes from the command line still give a usable portrait window.
    int width = std::clamp(options.width, 64, 16384);
    int height = std::clamp(options.height, 64, 16384);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        engine::Log::Error(std::string("window: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    // Any shape goes (the view letterboxes), but not so small that nothing can be read.
    SDL_SetWindowMinimumSize(window, static_cast<int>(kMinimumSide), static_cast<int>(kMinimumSide));
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
    if (window_) SDL_DestroyWindow(window_);
}

engine::Vec2 Window::PointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Window::PixelSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 TurnedWindowSize(engine::Vec2 size, engine::ScreenOrientation orientation, engine::Vec2 usable) {
    const bool wantWide = orientation == engine::ScreenOrientation::Landscape;
    const bool wide = size.x > size.y;
    if (size.x == size.y || wide == wantWide) return size;
    engine::Vec2 turned{size.y, size.x};
    if (usable.x > 0 && usable.y > 0) {
        const float fit = std::min({1.0f, usable.x / turned.x, usable.y / turned.y});
        turned = {std::round(turned.x * fit), std::round(turned.y * fit)};
    }
    turned.x = std::max(turned.x, kMinimumSide);
    turned.y = std::max(turned.y, kMinimumSide);
    return turned;
}

bool Window::TurnTo(engine::ScreenOrientation orientation) {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return false;
    const engine::Vec2 size = PointSize();
    engine::Vec2 usable{};
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &bounds) == 0)
        usable = {static_cast<float>(bounds.w), static_cast<float>(bounds.h)};
    const engine::Vec2 turned = TurnedWindowSize(size, orientation, usable);
    if (turned == size) return false;
    SDL_SetWindowSize(window_, static_cast<int>(turned.x), static_cast<int>(turned.y));
    // Turned about its centre, so the game stays where the player was looking.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_SetWindowPosition(window_, x + static_cast<int>((size.x - turned.x) / 2),
                          y + static_cast<int>((size.y - turned.y) / 2));
    engine::Log::Info("window: turned to " + std::to_string(static_cast<int>(turned.x)) + "x" +
                      std::to_string(static_cast<int>(turned.y)) + " points");
    return true;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::Log::Warning(std::string("window: cannot change fullscreen: ") + SDL_GetError());
}

bool Window::IsFullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so testing for any common bit covers
    // both kinds of fullscreen.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL cannot tell the display. SDL itself uses a rate of 0 for
    // unspecified, so callers have a single value to test.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// --- FramePacer ------------------------------------------------------------------------------

FramePacer::FramePacer(double framesPerSecond) : budget_(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0) {}

// With a budget of 0.1 s, calls at 1.0, 1.04 and 1.15 return 0, 0.06 and 0.05 and plan the next
// starts at 1.1, 1.2 and 1.3. A call at 1.35 is late by less than a budget: it returns 0 and keeps
// the cadence. One at 1.45 instead is past 1.4 and starts it afresh.
double FramePacer::NextWait(double now) {
    if (!started_ || now > nextStart_ + budget_) {
        // First frame, or so late that catching up would only make the next frames jerk.
        started_ = true;
        nextStart_ = now + budget_;
        return 0.0;
    }
    double wait = std::max(0.0, nextStart_ - now);
    nextStart_ += budget_;
    return wait;
}

void FramePacer::SetRate(double framesPerSecond) {
    budget_ = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
    started_ = false;
}

bool WantsVsync(engine::FrameRateCap cap, bool vsyncAllowed, int refreshHz) {
    if (!vsyncAllowed) return false;
    const int fps = engine::FramesPerSecond(cap);
    // A display slower than the cap would hold the game at the display's rate under vsync.
    return fps == 0 || refreshHz <= 0 || refreshHz + 1 >= fps;
}

FramePacing PacingFor(engine::FrameRateCap cap, bool vsyncAllowed, int refreshHz, bool vsyncActive) {
    FramePacing p;
    p.vsync = WantsVsync(cap, vsyncAllowed, refreshHz);
    const int fps = engine::FramesPerSecond(cap);
    if (fps == 0) {
        p.fps = 0;  // as fast as the display shows frames
        return p;
    }
    // Vsync on a display within a sixth below the cap (or one frame above) already keeps it.
    const bool displayKeepsIt = vsyncActive && p.vsync && refreshHz > 0 && refreshHz * 6 >= fps * 5 &&
                                refreshHz <= fps + 1;
    p.fps = displayKeepsIt ? 0 : fps;
    return p;
}

void FramePacer::Wait() {
    double wait = NextWait(SteadySeconds());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

double SteadySeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace platform
