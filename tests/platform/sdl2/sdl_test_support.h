#pragma once
// Shared by the SDL backend tests: an offscreen SDL video session with a hidden window and the
// software renderer, and pixel helpers.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "engine/image.h"
#include "engine/render/screen.h"
#include "platform/sdl2/renderer.h"
#include "platform/sdl2/window.h"

namespace platform::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

inline Rgb FromPacked(std::uint32_t c) {
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

inline ::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// A hidden window and its renderer, with the window's size reported to engine::Screen like the
// app does; closed again (and the screen size put back) by Close. The fixtures below open one.
class HiddenWindowSession {
protected:
    // `offscreenDriver`: SDL's offscreen video driver (CTest sets it too; this covers a manual run).
    void Open(int width, int height, const RendererOptions& rendererOptions, bool offscreenDriver) {
        if (offscreenDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        videoUp_ = true;
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.hidden = true;
        window_ = Window::Create(options);
        ASSERT_NE(window_, nullptr);
        renderer_ = Renderer::Create(window_->handle(), rendererOptions);
        ASSERT_NE(renderer_, nullptr);
        engine::Screen::SetWindowSize(renderer_->OutputSize());
    }
    void Close() {
        renderer_.reset();
        window_.reset();
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp_ = false;
        engine::Screen::SetWindowSize({540, 960});
    }
    engine::Image Render(const engine::DrawList& list) {
        renderer_->BeginFrame();
        renderer_->Draw(list);
        return renderer_->ReadPixels();
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    bool videoUp_ = false;
};

// True when WRIGGLE_TEST_ACCELERATED=1 asks for the machine's display and GPU driver (e.g.
// SDL_VIDEODRIVER=x11 under Xvfb) instead of the offscreen driver and the software renderer.
inline bool OnDisplay() {
    const char* accelerated = std::getenv("WRIGGLE_TEST_ACCELERATED");
    return accelerated && *accelerated == '1';
}

// A hidden window of the given size on SDL's offscreen driver with the software renderer; on a
// display (OnDisplay) the same checks run on the accelerated renderer.
class OffscreenVideo : public ::testing::Test, protected HiddenWindowSession {
protected:
    void OpenWindow(int width, int height) {
        RendererOptions rendererOptions;
        rendererOptions.software = !OnDisplay();
        rendererOptions.vsync = false;
        Open(width, height, rendererOptions, !OnDisplay());
    }
    void TearDown() override { Close(); }
};

// The two backends the pixel tests compare: SDL_Renderer and the direct OpenGL path.
enum class Backend { Sdl, DirectGl };

// Mesa's GL driver leaves allocations behind that LeakSanitizer reports (SDL's own OpenGL
// renderer shows the same ones), so sanitizer runs leave OpenGL out unless a GPU run is asked for.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kLeakChecked = true;
#else
inline constexpr bool kLeakChecked = false;
#endif

// A hidden 270x480 window drawn by the test's backend (the parameter). Without a display the SDL
// path is the software renderer, as the other pixel tests use; on a display both run on the
// machine's GPU driver. Skips the OpenGL case where there is none.
class BackendWindowTest : public ::testing::TestWithParam<Backend>, protected HiddenWindowSession {
protected:
    void SetUp() override {
        const bool onDisplay = OnDisplay();
        if (GetParam() == Backend::DirectGl && kLeakChecked && !onDisplay)
            GTEST_SKIP() << "OpenGL under LeakSanitizer (set WRIGGLE_TEST_ACCELERATED=1 to run it)";
        RendererOptions rendererOptions;
        rendererOptions.vsync = false;
        rendererOptions.directGl = GetParam() == Backend::DirectGl;
        rendererOptions.software = GetParam() == Backend::Sdl && !onDisplay;
        Open(270, 480, rendererOptions, !onDisplay);
        if (HasFatalFailure()) return;
        if (GetParam() == Backend::DirectGl && !renderer_->IsDirectGl()) GTEST_SKIP() << "no OpenGL on this machine";
    }
    void TearDown() override { Close(); }
};

}  // namespace platform::testing
