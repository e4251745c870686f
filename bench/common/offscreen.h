#pragma once
// A hidden window (720x1280 unless asked otherwise) on SDL's offscreen driver, or a shown one, with the game's renderer and font, for the
// benchmarks that measure drawn frames (Mesa's software OpenGL on a machine without a GPU).
// WRIGGLE_BENCH_SOFTWARE picks SDL's software renderer, WRIGGLE_BENCH_SDL_RENDERER SDL's own
// renderer instead of the direct OpenGL path.

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "platform/sdl2/renderer.h"
#include "platform/sdl2/text.h"
#include "platform/sdl2/window.h"

namespace bench {

struct Offscreen {
    // `shown`: a visible window on the video driver SDL_VIDEODRIVER names (x11 under a virtual X
    // server), as a player's window is, instead of a hidden one.
    explicit Offscreen(int width = 720, int height = 1280, bool shown = false) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // SDL_VIDEODRIVER, when set, wins
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        platform::WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = !shown;
        window = platform::Window::Create(options);
        platform::RendererOptions ro;
        ro.software = std::getenv("WRIGGLE_BENCH_SOFTWARE") != nullptr;
        ro.vsync = false;
        ro.directGl = std::getenv("WRIGGLE_BENCH_SDL_RENDERER") == nullptr;
        renderer = window ? platform::Renderer::Create(window->handle(), ro) : nullptr;
        if (renderer) engine::Screen::SetWindowSize(renderer->OutputSize());
        font = platform::TtfTextRasterizer::Create();
        engine::SetTextRasterizer(font.get());
    }
    ~Offscreen() {
        engine::SetTextRasterizer(nullptr);
        font.reset();
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<platform::TtfTextRasterizer> font;
};

}  // namespace bench
