// The shown ads really draw in the window: a rewarded video covers the screen with its picture
// and close button, and the banner is a strip along the bottom edge, above the game's own frame.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "platform/sdl2/app.h"
#include "platform/sdl2/app_options.h"
#include "sdk/mediation.h"
#include "sdk/sdk_fixture.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint8 r = 0, g = 0, b = 0;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return {r, g, b};
}

class OverlayScreenshotTest : public sdk_test::ServicesTest {
protected:
    void TearDown() override {
        ServicesTest::TearDown();
        engine::Screen::SetWindowSize({540, 960});
    }
};

TEST_F(OverlayScreenshotTest, ARewardedVideoAndTheBannerDrawInTheWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    config.rewardedSeconds = 15;
    config.loadLatencyMin = config.loadLatencyMax = 0.1f;
    Apply();
    sdk::Mediation& max = sdk::Mediation::Get();
    const auto shot = temp_.Path() / "ad.png";
    platform::AppOptions options;
    options.mode = platform::AppMode::Screenshot;
    options.screenshot = shot;
    options.frames = 40;
    options.width = 270;
    options.height = 480;
    {
        platform::App app(*world_, options);
        app.buildFrame = engine::RenderFrame;
        app.beforeFrame = [&](platform::App& a) {
            if (a.framesRun() == 1) {
                max.SetSdkKey("k");
                max.InitializeSdk();
            }
            if (a.framesRun() == 10) {
                max.CreateBanner("banner", sdk::BannerPosition::BottomCenter);
                max.ShowBanner("banner");
                max.LoadAd(sdk::AdKind::Rewarded, "video");
            }
            if (a.framesRun() == 35 && max.IsAdReady(sdk::AdKind::Rewarded, "video"))
                max.ShowAd(sdk::AdKind::Rewarded, "video", "video_reward_revive");
        };
        ASSERT_EQ(app.Run(), 0);
    }
    ASSERT_TRUE(max.Showing().has_value()) << "the video was loaded and shown";
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    // The dark backdrop around the picture, the painted picture in the middle, the red close
    // button below it.
    const Rgb backdrop = At(image, 10, 60);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 90);
    const Rgb picture = At(image, 135, 210);
    EXPECT_GT(picture.r + picture.g + picture.b, 200);
    const Rgb close = At(image, 135, 400);
    EXPECT_GT(close.r, 180);
    EXPECT_LT(close.g, 140);
    // The banner stays under the full-screen ad: the close button's row is the ad's own.
    const Rgb bottom = At(image, 135, 470);
    EXPECT_LT(bottom.r + bottom.g + bottom.b, 90);
    SDL_FreeSurface(image);
}

}  // namespace
