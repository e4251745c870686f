#pragma once
// The application loop on SDL2: one object that sets up the machine's services for a world and
// runs its frames.
//
// Each frame: clear last frame's input edges -> SDL events into engine::Input -> beforeFrame
// hook (and the events it injects) -> UI pointer events -> World::Frame(dt) -> audio clock ->
// buildFrame fills the DrawList -> render -> present -> warm deferred pictures -> wait for the 60 fps
// cadence (the player's frame-rate cap, 60 by default). In a window dt is the measured frame time; headless and screenshot runs step a fixed 1/60 s.
//
// Warming: screens register their pictures deferred (engine::Textures::AddDeferred), drawn when
// first shown. So that opening a screen later does not stall, a window frame that had time to
// spare (its own work took less than the 60 fps frame minus the budget) draws waiting pictures,
// oldest first, for up to `warmBudget` once it is presented — from the first frame on, which is
// never delayed. Only in a window, where a player would feel the stall: headless and screenshot
// runs draw a picture when a frame first shows it, run for run the same work as without warming
// (the game's wall-clock statistics, such as a match's time, stay as they were).
//
// Modes (AppOptions::mode):
//   Window      window, renderer, TrueType text, sound, game controllers (with
//               options.virtualPad also one attached inside SDL: virtualPad())
//   Headless    none of SDL: the engine's silent audio and text estimate; input only injected
//   Screenshot  SDL's offscreen video driver and the software renderer; after the last frame
//               the picture is written as a PNG; no sound
//
// Tests use it directly: App app(world, options); app.beforeFrame = ...; app.Run();
// InjectEvent feeds hand-made SDL events through the same translation as real ones.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/world.h"
#include "platform/null/headless_loop.h"
#include "platform/sdl2/app_options.h"
#include "platform/sdl2/audio.h"
#include "platform/sdl2/input.h"
#include "platform/sdl2/renderer.h"
#include "platform/sdl2/text.h"
#include "platform/sdl2/virtual_pad.h"
#include "platform/sdl2/window.h"

namespace platform {

class App {
public:
    App(engine::World& world, AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Sets up the services for the mode; false (after logging why) when there can be no window.
    // Run and Step call it when it has not been called.
    bool Start();
    // Runs frames until the window closes, Quit is asked for or the frame limit is reached.
    // Returns the process exit code: 0, or 1 when the app could not start or the screenshot
    // could not be written.
    int Run();
    // One frame; false once no further frame should run.
    bool Step();
    void Quit() { quit_ = true; }

    // Rumbles every connected game controller that can rumble for `milliseconds` (the desktop's
    // stand-in for a phone's vibrator); how many took it (0 without one).
    int Rumble(int milliseconds);
    bool HasController() const { return !controllers_.empty(); }
    // The controller attached inside SDL for options.virtualPad once Start has run; null without
    // the option, headless, or when SDL refused it. It is opened like a plugged-in controller,
    // through the SDL_CONTROLLERDEVICEADDED event of the first frame.
    VirtualPad* virtualPad() { return virtualPad_.get(); }

    // The player's frame-rate cap (engine/display_settings.h): the pacer's rate and whether the
    // renderer waits for vsync (see PacingFor). Only a window is paced; headless and screenshot
    // runs keep their fixed 1/60 s steps. May be called before Start.
    void SetFrameRateCap(engine::FrameRateCap cap);
    engine::FrameRateCap frameRateCap() const { return frameRateCap_; }
    // The rate the window is paced to now (0: not paced; the display or nothing sets the rate).
    double pacedFps() const { return pace_ ? pacedFps_ : 0.0; }

    // Handled at the next frame's input step, as if SDL had delivered it.
    void InjectEvent(const SDL_Event& event) { injected_.push_back(event); }

    // Fills the draw list each frame (the engine's world renderer and UI); unset: nothing drawn.
    BuildFrame buildFrame;
    // Runs after the frame's events were handled, before the world's frame.
    std::function<void(App&)> beforeFrame;
    // Time each idle frame may spend drawing deferred pictures (measured on the steady clock).
    std::chrono::microseconds warmBudget{2000};
    // Time each frame of the start-up loading screen may spend on them (in a window only).
    std::chrono::microseconds loadingWarmBudget{4000};
    // While set, frames handle input and draw but the world does not step (a paused replay).
    bool holdWorld = false;
    // The time step of the frame being run; beforeFrame may replace it (a replay's recorded step).
    double frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

    engine::World& world() { return world_; }
    const AppOptions& options() const { return options_; }
    std::uint64_t framesRun() const { return frames_; }
    // Deferred pictures the idle frames have drawn so far.
    std::uint64_t picturesWarmed() const { return picturesWarmed_; }
    const engine::DrawList& drawList() const { return drawList_; }
    Window* window() { return window_.get(); }
    Renderer* renderer() { return renderer_.get(); }
    SdlAudioDevice* audio() { return audio_.get(); }
    TtfTextRasterizer* text() { return text_.get(); }
    int exitCode() const { return exitCode_; }

private:
    void Handle(const SDL_Event& event);
    void RefreshWindowSize();
    // The lobby's rotate button turned the screen: the window (or the headless screen) takes the
    // turned shape so the landscape layout fills it instead of a strip letterboxed into portrait.
    void FollowOrientation();
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID instance);
    void WarmPictures(double busySeconds);

    engine::World& world_;
    AppOptions options_;
    InputTranslator input_;
    engine::DrawList drawList_;
    std::vector<SDL_Event> injected_;

    Uint32 subsystems_ = 0;  // what this app initialised
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TtfTextRasterizer> text_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::vector<SDL_GameController*> controllers_;
    std::unique_ptr<VirtualPad> virtualPad_;

    void ApplyFrameRateCap();

    FramePacer pacer_{60.0};
    bool pace_ = false;
    double pacedFps_ = 60;
    engine::FrameRateCap frameRateCap_ = engine::FrameRateCap::Fps60;
    double lastFrameStart_ = 0;
    std::int64_t lastFrameNanos_ = 0;
    double frameSeconds_ = kFixedFrameSeconds;
    std::uint64_t frames_ = 0;
    std::uint64_t picturesWarmed_ = 0;
    engine::ScreenOrientation orientation_ = engine::ScreenOrientation::Portrait;
    bool started_ = false;
    bool startFailed_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace platform
