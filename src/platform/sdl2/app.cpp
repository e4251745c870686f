/*
 * Runs a world as a program: in a window, headless, or as a screenshot run that saves its last
 * frame. Start brings up what the mode needs, and Step does one frame: input, the world's frame,
 * drawing, then presenting and pacing. SDL events go through Handle, where input_ takes them first
 * and returns the action left for the App, such as quitting, resizing or opening a controller. Run
 * repeats Step until it returns false and hands back exitCode_. The destructor undoes Start in an
 * order that frees nothing still in use.
 */
#include "platform/sdl2/app.h"

#include <algorithm>
#include <cstring>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"

namespace platform {

// Only keeps its arguments; SDL and the window wait for Start, which Step and Run call themselves.
App::App(engine::World& world, AppOptions options) : world_(world), options_(std::move(options)) {}

App::~App() {
    if (started_ && options_.mode == AppMode::Window) engine::Textures::SetLoadingWarmBudget({});
    // The engine must let go of text_ and audio_ before they are freed below. Each is detached
    // only while it is still the current one, so a replacement set by other code stays in place.
    if (text_ && &engine::Text() == text_.get()) engine::SetTextRasterizer(nullptr);
    if (audio_ && &engine::Audio() == audio_.get()) engine::SetAudioDevice(nullptr);
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    virtualPad_.reset();  // detached while the controller subsystem still runs
    audio_.reset();
    text_.reset();
    // The renderer draws into the window, so it goes first.
    renderer_.reset();
    window_.reset();
    // subsystems_ holds just the parts that Start got running, so a start that failed halfway is
    // undone correctly and a headless run leaves SDL alone.
    if (subsystems_) {
        SDL_QuitSubSystem(subsystems_);
        // Nothing else uses SDL: let it go entirely (SDL_Quit also closes its D-Bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool App::Start() {
    // Later calls only repeat the first outcome, which lets Step call Start on each frame; a
    // failed start is not tried again.
    if (started_) return !startFailed_;
    started_ = true;
    const engine::Vec2 size{static_cast<float>(options_.width), static_cast<float>(options_.height)};
    // The starting point for FollowOrientation, which acts when the engine's orientation differs
    // from this.
    orientation_ = engine::Screen::Orientation();
    if (options_.mode == AppMode::Headless) {
        engine::Screen::SetWindowSize(size);
        // With no display there is no scaling, so points and pixels are the same size.
        input_.SetWindowMetrics(size, size);
        return true;
    }

    const bool screenshot = options_.mode == AppMode::Screenshot;
    // A screenshot must come out the same on any desk, with or without a display.
    if (screenshot) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Asks SDL for linear filtering. SDL reads this hint when a texture is created, so it has to
    // be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("app: SDL video does not start: ") + SDL_GetError());
        startFailed_ = true;
        exitCode_ = 1;
        return false;
    }
    subsystems_ |= SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // Controllers are optional: a failure here is logged and the start goes on, unlike a video
    // failure. A screenshot run does without them.
    if (!screenshot) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            subsystems_ |= SDL_INIT_GAMECONTROLLER;
        else
            engine::Log::Info(std::string("app: no game controller support: ") + SDL_GetError());
    }
    if (options_.virtualPad && options_.mode == AppMode::Window) {
        if (subsystems_ & SDL_INIT_GAMECONTROLLER) {
            // SDL drops a controller's presses while none of its windows has the keyboard focus,
            // and a window of the offscreen driver never gets it; the script that plays this
            // controller does not care where the focus is.
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
            virtualPad_ = VirtualPad::Attach();
        } else {
            engine::Log::Warning("app: SDL refused the virtual game controller: no game controller support");
        }
        if (!virtualPad_) engine::Log::Warning("app: the script's pad steps go straight to the game instead");
    }

    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable, so someone who asked for the
    // offscreen driver by name gets past the check below.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (options_.mode == AppMode::Window && offscreen && !(asked && std::strstr(asked, "offscreen"))) {
        // SDL falls back to drawing nowhere when there is no display; a game nobody can see
        // should say so rather than run.
        engine::Log::Error("app: no display to open a window on (try --headless or --screenshot FILE)");
        startFailed_ = true;
        exitCode_ = 1;
        return false;
    }
    WindowOptions windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    // A window larger than the display only costs frames nobody sees: it is held to the display,
    // shrunk on both sides alike so that a portrait window stays portrait.
    if (SDL_Rect usable{}; options_.mode == AppMode::Window && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
                           usable.w >= kMinWindowSide && usable.h >= kMinWindowSide &&
                           (windowOptions.width > usable.w || windowOptions.height > usable.h)) {
        // The tighter side sets the scale: 1080x1920 on a usable 1920x960 gives min(1.78, 0.5), so
        // the window opens at 540x960. kMinWindowSide is applied afterwards and wins over the
        // proportions on a very narrow result.
        const double scale = std::min(static_cast<double>(usable.w) / windowOptions.width,
                                      static_cast<double>(usable.h) / windowOptions.height);
        windowOptions.width = std::max(kMinWindowSide, static_cast<int>(windowOptions.width * scale));
        windowOptions.height = std::max(kMinWindowSide, static_cast<int>(windowOptions.height * scale));
        engine::Log::Warning("app: a " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
                             " window does not fit the display (" + std::to_string(usable.w) + "x" +
                             std::to_string(usable.h) + "); opening it at " + std::to_string(windowOptions.width) +
                             "x" + std::to_string(windowOptions.height));
    }
    windowOptions.fullscreen = options_.fullscreen && !screenshot;
    windowOptions.hidden = screenshot || options_.hiddenWindow;
    window_ = Window::Create(windowOptions);
    if (window_) {
        RendererOptions rendererOptions;
        rendererOptions.vsync = options_.vsync;
        // The offscreen driver has no display behind it, so drawing is done in software there, as
        // it is for screenshots.
        rendererOptions.software = screenshot || offscreen;
        renderer_ = Renderer::Create(window_->handle(), rendererOptions);
    }
    if (!window_ || !renderer_) {
        startFailed_ = true;
        exitCode_ = 1;
        return false;
    }
    // Publishes the size actually obtained, which can differ from the one asked for, for instance
    // in fullscreen.
    RefreshWindowSize();

    FontSearch fonts;
    fonts.configured = options_.font;
    fonts.gameFolder = options_.gameFontFolder;
    text_ = TtfTextRasterizer::Create(fonts);
    // The engine gets a bare pointer while text_ keeps the ownership, hence the detaching in the
    // destructor. If no rasterizer could be made, the engine keeps the one it has.
    if (text_) engine::SetTextRasterizer(text_.get());

    // A window's loading screen draws the art of every screen before the lobby shows.
    if (options_.mode == AppMode::Window) engine::Textures::SetLoadingWarmBudget(loadingWarmBudget);

    if (options_.mode == AppMode::Window && options_.audio) {
        audio_ = SdlAudioDevice::Open();
        engine::SetAudioDevice(audio_.get());
    }

    // Has to follow the creation of the window and renderer: without both, pacing is simply turned
    // off.
    ApplyFrameRateCap();
    engine::Log::Info("app: " + std::string(driver ? driver : "?") + " video, " +
                      std::to_string(static_cast<int>(engine::Screen::WindowSize().x)) + "x" +
                      std::to_string(static_cast<int>(engine::Screen::WindowSize().y)) + " pixels" +
                      (pace_ ? ", paced to " + std::to_string(static_cast<int>(pacedFps_)) + " fps" : ""));
    return true;
}

void App::SetFrameRateCap(engine::FrameRateCap cap) {
    if (cap == frameRateCap_) return;
    frameRateCap_ = cap;
    // Before Start the cap is only stored, and Start applies it once there is a renderer.
    if (started_ && !startFailed_) ApplyFrameRateCap();
}

void App::ApplyFrameRateCap() {
    // Headless and screenshot runs are not paced, so they go as fast as the machine allows.
    if (options_.mode != AppMode::Window || !window_ || !renderer_) {
        pace_ = false;
        return;
    }
    const int refresh = window_->RefreshRate();
    // Vsync is set before PacingFor is asked, because the pacing depends on whether the renderer
    // really got it, and VsyncActive tells that only afterwards.
    renderer_->SetVsync(WantsVsync(frameRateCap_, options_.vsync, refresh));
    const FramePacing pacing = PacingFor(frameRateCap_, options_.vsync, refresh, renderer_->VsyncActive());
    pace_ = pacing.fps > 0;
    if (pace_ && pacing.fps != pacedFps_) {
        pacedFps_ = pacing.fps;
        pacer_.SetRate(pacedFps_);
    }
}

void App::RefreshWindowSize() {
    if (!window_) return;
    // On a high-density display a window of 800x600 points may have 1600x1200 pixels. SDL reports
    // the mouse in points while the screen is measured in pixels, so input_ is given both sizes.
    engine::Vec2 pixels = renderer_ ? renderer_->OutputSize() : window_->PixelSize();
    engine::Screen::SetWindowSize(pixels);
    input_.SetWindowMetrics(window_->PointSize(), pixels);
}

// Called after the world's frame, so a turn the game asked for in that frame is in effect before
// the next one. Without a window there is no size to read back, so a headless run works out the
// turned size and publishes it itself.
void App::FollowOrientation() {
    const engine::ScreenOrientation now = engine::Screen::Orientation();
    if (now == orientation_) return;
    orientation_ = now;
    if (window_) {
        if (window_->TurnTo(now)) RefreshWindowSize();
        return;
    }
    if (options_.mode != AppMode::Headless) return;
    const engine::Vec2 turned = TurnedWindowSize(engine::Screen::WindowSize(), now);
    engine::Screen::SetWindowSize(turned);
    input_.SetWindowMetrics(turned, turned);
}

void App::OpenController(int deviceIndex) {
    if (!(subsystems_ & SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    // A device index shifts as controllers come and go, while the instance id stays with one
    // connection. Comparing ids keeps a controller announced twice from being listed, and made to
    // rumble, twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::Log::Warning(std::string("app: cannot open a game controller: ") + SDL_GetError());
        return;
    }
    controllers_.push_back(controller);
    const char* name = SDL_GameControllerName(controller);
    engine::Log::Info(std::string("app: game controller \"") + (name ? name : "?") + "\" connected");
}

int App::Rumble(int milliseconds) {
    // Checked before the cast to Uint32 below, where a negative length would turn into a huge one.
    if (milliseconds <= 0) return 0;
    int rumbled = 0;
    for (SDL_GameController* c : controllers_) {
        // Both motors: the low one carries the thump, the high one the buzz a phone gives.
        if (SDL_GameControllerRumble(c, 0xA000, 0xFFFF, static_cast<Uint32>(milliseconds)) == 0) ++rumbled;
    }
    return rumbled;
}

// SDL's removal event carries the instance id, not the device index that comes with an added
// controller. An id that was never opened is ignored.
void App::CloseController(SDL_JoystickID instance) {
    auto it = std::find_if(controllers_.begin(), controllers_.end(), [instance](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance;
    });
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(*it);
    controllers_.erase(it);
    engine::Log::Info("app: game controller disconnected");
}

void App::Handle(const SDL_Event& event) {
    // input_ sees the event before the App does, and an event that needs nothing more comes back
    // as None.
    InputOutcome outcome = input_.Handle(event);
    switch (outcome.action) {
        case InputAction::Quit: quit_ = true; break;
        case InputAction::ToggleFullscreen:
            if (window_ && options_.mode == AppMode::Window) {
                window_->ToggleFullscreen();
                RefreshWindowSize();
            }
            break;
        case InputAction::FocusLost: world_.SetApplicationPaused(true); break;
        case InputAction::FocusGained: world_.SetApplicationPaused(false); break;
        case InputAction::WindowResized: RefreshWindowSize(); break;
        case InputAction::ControllerAdded: OpenController(outcome.device); break;
        case InputAction::ControllerRemoved: CloseController(static_cast<SDL_JoystickID>(outcome.device)); break;
        case InputAction::None: break;
    }
}

bool App::Step() {
    if (!Start() || quit_) return false;
    // A limit of 0 means no limit.
    const std::uint64_t limit = options_.FrameLimit();
    if (limit && frames_ >= limit) return false;

    const double now = SteadySeconds();
    // Headless and screenshot runs keep this fixed step, so their timing does not depend on the
    // machine. So does a window's first frame, which has no earlier one to measure from.
    double dt = kFixedFrameSeconds;
    // A window's step is a whole number of nanoseconds, so a replay stores it exactly and small.
    const std::int64_t nowNanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (options_.mode == AppMode::Window && frames_ > 0)
        dt = static_cast<double>(std::max<std::int64_t>(0, nowNanos - lastFrameNanos_)) * 1e-9;
    lastFrameStart_ = now;
    lastFrameNanos_ = nowNanos;
    frameSeconds_ = dt;

    // Clears the input edges of the previous frame, so it must come before new events are handled.
    engine::Input::BeginFrame();
    if (subsystems_ & SDL_INIT_EVENTS) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }
    if (beforeFrame) beforeFrame(*this);
    // Events injected by the hook count for this frame too.
    for (std::size_t i = 0; i < injected_.size(); ++i) Handle(injected_[i]);
    injected_.clear();
    if (quit_) return false;

    // While holdWorld is set the world and the draw list stay as they were, but events, drawing
    // and the frame count go on.
    if (!holdWorld) StepWorldFrame(world_, frameSeconds_, drawList_, buildFrame);
    FollowOrientation();
    ++frames_;
    // Taken after the count went up: with a limit of 3 the third Step is the last, draws its frame
    // and returns false.
    const bool last = limit && frames_ >= limit;

    if (renderer_) {
        renderer_->BeginFrame();
        renderer_->Draw(drawList_);
        if (last && options_.mode == AppMode::Screenshot) {
            // Saved before Present, since SDL does not promise that the drawn picture survives
            // presenting.
            if (renderer_->SaveScreenshot(options_.screenshot))
                engine::Log::Info("app: screenshot written to " + options_.screenshot.string());
            else
                exitCode_ = 1;
        }
        // Measured before presenting: with vsync, Present waits for the display.
        const double busySeconds = SteadySeconds() - now;
        renderer_->Present();
        if (!last) WarmPictures(busySeconds);
    }
    // A minimised window's vsync may stop waiting, so it is paced whatever the display does.
    bool pace = pace_ || (options_.mode == AppMode::Window && window_ &&
                          (SDL_GetWindowFlags(window_->handle()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)));
    // There is no frame to wait for after the last one.
    if (pace && !last) pacer_.Wait();
    return !last && !quit_;
}

void App::WarmPictures(double busySeconds) {
    if (options_.mode != AppMode::Window || engine::Textures::WaitingCount() == 0) return;
    const double budgetSeconds = std::chrono::duration<double>(warmBudget).count();
    // A frame that already used most of its 1/60 s keeps it.
    if (busySeconds > kFixedFrameSeconds - budgetSeconds) return;
    picturesWarmed_ += static_cast<std::uint64_t>(engine::Textures::WarmDeferred(warmBudget));
}

int App::Run() {
    // A failed start ends here with exit code 1. Step would return false as well, so the loop is
    // not needed to find out.
    if (!Start()) return exitCode_;
    while (Step()) {
    }
    return exitCode_;
}

}  // namespace platform
