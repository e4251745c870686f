// Renders the showcase scene offscreen and checks the pixels where drawing faults would show:
// sorting order, a hidden object, the strip's taper, the global light's tint (world only), a
// quarter-filled bar and a coloured word in a text. The PNG is kept for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/render_world.h"
#include "platform/sdl2/sdl_test_support.h"
#include "platform/sdl2/text.h"
#include "showcase/showcase_scene.h"

namespace {

using platform::testing::PixelAt;
using platform::testing::Rgb;

class ShowcaseScreenshot : public platform::testing::OffscreenVideo {
protected:
    void SetUp() override {
        OpenWindow(540, 960);
        font_ = platform::TtfTextRasterizer::Create();
        ASSERT_NE(font_, nullptr) << "a TrueType font is needed (fonts-dejavu-core)";
        engine::SetTextRasterizer(font_.get());
    }
    void TearDown() override {
        engine::SetTextRasterizer(nullptr);
        font_.reset();
        OffscreenVideo::TearDown();
    }
    engine::Image Shoot(engine::World& world, int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
        engine::RenderFrame(world, list_);
        return Render(list_);
    }
    Rgb At(const engine::Image& image, engine::Camera* camera, engine::Vec2 worldPoint) {
        engine::Vec2 p = camera->WorldToWindowPoint(worldPoint);
        return PixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Height in pixels of the run of body-coloured pixels through a column (not the floor).
    int StripThickness(const engine::Image& image, engine::Camera* camera, engine::Vec2 onAxis, const Rgb& floor) {
        engine::Vec2 p = camera->WorldToWindowPoint(onAxis);
        int x = static_cast<int>(p.x), y0 = static_cast<int>(p.y);
        auto differs = [&](int y) {
            Rgb c = PixelAt(image, x, y);
            return std::abs(c.r - floor.r) + std::abs(c.g - floor.g) + std::abs(c.b - floor.b) > 60;
        };
        int up = 0, down = 0;
        while (y0 - up > 0 && differs(y0 - up - 1)) ++up;
        while (y0 + down < image.height - 1 && differs(y0 + down + 1)) ++down;
        return up + down + 1;
    }

    std::unique_ptr<platform::TtfTextRasterizer> font_;
    engine::DrawList list_;
};

TEST_F(ShowcaseScreenshot, EveryElementDrawsWhereItShould) {
    engine::World world;
    showcase::Scene s = showcase::Build(world);
    engine::Image day = Shoot(world, 30);

    if (const char* dir = std::getenv("WRIGGLE_SHOTS_DIR")) {
        std::filesystem::create_directories(dir);
        renderer_->SaveScreenshot(std::filesystem::path(dir) / "showcase.png");
    }

    // Sorting: where red (order 1) overlaps blue (order 0), red wins; blue shows on its own side.
    Rgb overlap = At(day, s.camera, {-1.0f, 3.0f});
    EXPECT_GT(overlap.r, 200);
    EXPECT_LT(overlap.b, 100);
    Rgb blueOnly = At(day, s.camera, {-1.6f, 3.0f});
    EXPECT_GT(blueOnly.b, 200);
    EXPECT_LT(blueOnly.r, 100);

    // The inactive green square is not drawn.
    Rgb hiddenSpot = At(day, s.camera, {1.5f, 3.0f});
    EXPECT_LT(hiddenSpot.g, 160) << "a hidden object was drawn";

    // The body is thick near its head and thin at its tail.
    Rgb floor = At(day, s.camera, {0.0f, 2.2f});
    int nearHead = StripThickness(day, s.camera, {2.0f, 0.8f}, floor);
    int nearTail = StripThickness(day, s.camera, {-1.6f, 0.8f}, floor);
    EXPECT_GT(nearHead, 30);
    EXPECT_LT(nearTail, nearHead * 0.6);
    EXPECT_GT(nearTail, 5);

    // The bar is filled over its first quarter only (bar spans x 100..980 of the 1080 canvas).
    auto canvasToWindow = [](float x, float y) { return engine::Screen::ReferenceToWindow({x, y}); };
    engine::Vec2 filled = canvasToWindow(100 + 880 * 0.12f, 1590);
    engine::Vec2 empty = canvasToWindow(100 + 880 * 0.5f, 1590);
    Rgb inside = PixelAt(day, static_cast<int>(filled.x), static_cast<int>(filled.y));
    Rgb beyond = PixelAt(day, static_cast<int>(empty.x), static_cast<int>(empty.y));
    EXPECT_TRUE(inside.g > 150 && inside.r < 90) << "the filled part is teal: " << inside;
    EXPECT_TRUE(beyond.r > 200) << "the rest shows the cream panel: " << beyond;

    // "RED" is red, " navy" is navy: count both colours' pixels in the label's box.
    int red = 0, navy = 0;
    engine::Vec2 a = canvasToWindow(100, 1650), b = canvasToWindow(980, 1740);
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            Rgb c = PixelAt(day, x, y);
            if (c.r > 200 && c.g < 90 && c.b < 90) ++red;
            if (c.r < 60 && c.g < 60 && c.b > 70 && c.b < 130) ++navy;
        }
    EXPECT_GT(red, 40);
    EXPECT_GT(navy, 40);

    // Night: the global light darkens the world but not the interface.
    s.light->color = {0.25f, 0.3f, 0.6f, 1};
    engine::Image night = Shoot(world, 1);
    Rgb redAtNight = At(night, s.camera, {-1.0f, 3.0f});
    EXPECT_LT(redAtNight.r, overlap.r * 0.5);
    Rgb barAtNight = PixelAt(night, static_cast<int>(filled.x), static_cast<int>(filled.y));
    EXPECT_NEAR(barAtNight.g, inside.g, 3) << "the interface is not tinted";
    if (const char* dir = std::getenv("WRIGGLE_SHOTS_DIR"))
        renderer_->SaveScreenshot(std::filesystem::path(dir) / "showcase-night.png");
}

}  // namespace
