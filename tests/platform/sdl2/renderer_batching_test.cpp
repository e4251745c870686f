// Frames that stress what the OpenGL path does differently from SDL_Renderer: merged draws,
// small pictures moved into shared atlas pages (and the pages emptied when full), geometry cut
// at the window's edge. Each case runs on both backends and must give the same pixels; on the
// OpenGL path it also checks that merging happened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "platform/sdl2/renderer.h"
#include "sdl_test_support.h"

namespace platform::testing {
namespace {

using engine::BlendMode;
using engine::DrawList;
using engine::TextureId;

std::uint32_t Rgba(int r, int g, int b, int a = 255) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

engine::Image Solid(int w, int h, int r, int g, int b) {
    engine::Image image(w, h);
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<std::uint8_t>(r);
        image.rgba[i + 1] = static_cast<std::uint8_t>(g);
        image.rgba[i + 2] = static_cast<std::uint8_t>(b);
        image.rgba[i + 3] = 255;
    }
    return image;
}

// A colour of its own for picture i (channels far enough apart to tell neighbours from it).
Rgb Distinct(int i) { return {40 + (i * 37) % 200, 40 + (i * 71) % 200, 40 + (i * 113) % 200}; }

class DrawPathTest : public BackendWindowTest {
protected:
    void TearDown() override {
        for (TextureId id : textures_) engine::Textures::Remove(id);
        BackendWindowTest::TearDown();
    }
    TextureId Add(engine::Image image) {
        textures_.push_back(engine::Textures::Add(std::move(image)));
        return textures_.back();
    }
    bool Gl() const { return renderer_->IsDirectGl(); }

    std::vector<TextureId> textures_;
};

TEST_P(DrawPathTest, MergedDrawsKeepTheOrderOfTheirCommands) {
    TextureId red = Add(Solid(8, 8, 255, 0, 0));
    TextureId green = Add(Solid(6, 4, 0, 255, 0));
    DrawList list;
    list.AddRect(TextureId{}, 0, 0, 270, 480, Rgba(100, 100, 100));
    list.AddRect(red, 10, 10, 60, 60, 0xFFFFFFFF);
    list.AddRect(green, 40, 40, 60, 60, 0xFFFFFFFF);  // over red
    list.AddRect(red, 80, 80, 40, 40, 0xFFFFFFFF);    // over green
    list.AddRect(TextureId{}, 60, 60, 80, 10, Rgba(0, 0, 100), {0, 0}, {1, 1}, BlendMode::Additive);
    list.AddRect(TextureId{}, 150, 150, 20, 20, Rgba(255, 255, 255, 128));  // plain white after the glow
    engine::Image frame = Render(list);
    EXPECT_TRUE(Near(PixelAt(frame, 20, 20), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 50, 50), {0, 255, 0})) << "green drawn after red stays on top";
    EXPECT_TRUE(Near(PixelAt(frame, 90, 90), {255, 0, 0})) << "the second red stays on top of green";
    EXPECT_TRUE(Near(PixelAt(frame, 65, 65), {0, 255, 100})) << "the glow adds to what is under it";
    EXPECT_TRUE(Near(PixelAt(frame, 130, 65), {100, 100, 200}));
    EXPECT_TRUE(Near(PixelAt(frame, 160, 160), {178, 178, 178}));
    EXPECT_TRUE(Near(PixelAt(frame, 200, 300), {100, 100, 100}));
    // Alpha, additive, alpha: one draw for each run of a blend mode, whatever the textures.
    if (Gl()) {
        EXPECT_EQ(renderer_->DrawCallsLastFrame(), 3);
    }
}

TEST_P(DrawPathTest, LabelsOnPanelsDrawTogether) {
    // An interface: 120 panels, each with a label of its own texture, in a grid of 15 x 8 cells.
    std::vector<TextureId> labels;
    for (int i = 0; i < 120; ++i) {
        Rgb c = Distinct(i);
        labels.push_back(Add(Solid(14 + i % 5, 6 + i % 3, c.r, c.g, c.b)));
    }
    DrawList list;
    for (int i = 0; i < 120; ++i) {
        const float x = static_cast<float>(i % 15) * 18, y = static_cast<float>(i / 15) * 30;
        list.AddRect(TextureId{}, x, y, 17, 28, Rgba(250, 250, 250));
        list.AddRect(labels[static_cast<std::size_t>(i)], x + 2, y + 8, 12, 10, 0xFFFFFFFF);
    }
    engine::Image frame = Render(list);
    for (int i = 0; i < 120; ++i) {
        const int x = (i % 15) * 18, y = (i / 15) * 30;
        EXPECT_TRUE(Near(PixelAt(frame, x + 8, y + 13), Distinct(i), 4)) << "label " << i;
        EXPECT_TRUE(Near(PixelAt(frame, x + 8, y + 3), {250, 250, 250})) << "panel " << i;
    }
    if (Gl()) {
        EXPECT_EQ(renderer_->DrawCallsLastFrame(), 1);
    }
}

TEST_P(DrawPathTest, EachClipRectCutsOnlyItsOwnCommand) {
    TextureId white = Add(Solid(4, 4, 255, 255, 255));
    const engine::ClipRect clips[] = {{0, 0, 100, 100}, {100, 0, 170, 100}, {}, {0, 0, 270, 480}};
    DrawList list;
    list.AddRect(white, 50, 20, 100, 40, Rgba(255, 0, 0), {0, 0}, {1, 1}, BlendMode::Alpha, clips[0]);
    list.AddRect(white, 50, 70, 100, 20, Rgba(0, 255, 0), {0, 0}, {1, 1}, BlendMode::Alpha, clips[1]);
    list.AddRect(white, 10, 200, 30, 30, Rgba(255, 255, 0), {0, 0}, {1, 1}, BlendMode::Alpha, clips[2]);
    list.AddRect(white, 50, 200, 30, 30, Rgba(255, 0, 255), {0, 0}, {1, 1}, BlendMode::Alpha, clips[3]);
    engine::Image frame = Render(list);
    const Rgb view = FromPacked(kViewColor);
    EXPECT_TRUE(Near(PixelAt(frame, 90, 40), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 110, 40), view)) << "right of the first clip";
    EXPECT_TRUE(Near(PixelAt(frame, 90, 80), view)) << "left of the second clip";
    EXPECT_TRUE(Near(PixelAt(frame, 110, 80), {0, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 20, 210), {255, 255, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 60, 210), {255, 0, 255}));
    // No clip and a clip of the whole view are the same scissor: they share a draw.
    if (Gl()) {
        EXPECT_EQ(renderer_->DrawCallsLastFrame(), 3);
    }
}

TEST_P(DrawPathTest, PictureCutAtTheWindowEdgeKeepsItsTexels) {
    // 2 x 2 texels: red, green / blue, white. The right half of the quad lies past the window.
    engine::Image checker(2, 2);
    checker.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureId id = Add(checker);
    DrawList list;
    list.AddRect(id, 170, 0, 200, 200, 0xFFFFFFFF);
    list.AddRect(id, 0, 300, 100, 100, 0xFFFFFFFF);  // wholly inside, drawn after the cut one
    engine::Image frame = Render(list);
    EXPECT_TRUE(Near(PixelAt(frame, 220, 50), {255, 0, 0}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 220, 150), {0, 0, 255}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 25, 325), {255, 0, 0}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 75, 375), {255, 255, 255}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 75, 325), {0, 255, 0}, 4));
}

TEST_P(DrawPathTest, NewPixelsShowWhateverTheTextureLivesIn) {
    TextureId id = Add(Solid(8, 8, 255, 0, 0));
    auto draw = [&](engine::Vec2 uvMin, engine::Vec2 uvMax) {
        DrawList list;
        list.AddRect(id, 20, 20, 100, 100, 0xFFFFFFFF, uvMin, uvMax);
        return PixelAt(Render(list), 70, 70);
    };
    EXPECT_TRUE(Near(draw({0, 0}, {1, 1}), {255, 0, 0}));
    engine::Textures::Update(id, Solid(8, 8, 0, 0, 255));  // same size
    EXPECT_TRUE(Near(draw({0, 0}, {1, 1}), {0, 0, 255}));
    engine::Textures::Update(id, Solid(30, 5, 0, 255, 0));  // another size
    EXPECT_TRUE(Near(draw({0, 0}, {1, 1}), {0, 255, 0}));
    // Drawn with uvs past its edge (its own texture, clamped), then inside again, then updated.
    EXPECT_TRUE(Near(draw({-1, -1}, {2, 2}), {0, 255, 0}));
    EXPECT_TRUE(Near(draw({0, 0}, {1, 1}), {0, 255, 0}));
    engine::Textures::Update(id, Solid(30, 5, 255, 255, 0));
    EXPECT_TRUE(Near(draw({-1, -1}, {2, 2}), {255, 255, 0}));
    EXPECT_TRUE(Near(draw({0, 0}, {1, 1}), {255, 255, 0}));
}

TEST_P(DrawPathTest, PicturesBeyondTheAtlasStillDrawFrameAfterFrame) {
    // More large-ish pictures than the atlas pages hold: some are drawn on their own the first
    // frame, the pages are emptied and refilled after; every frame shows every picture.
    constexpr int kCount = 300;
    std::vector<TextureId> ids;
    for (int i = 0; i < kCount; ++i) {
        Rgb c = Distinct(i);
        ids.push_back(Add(Solid(250, 250, c.r, c.g, c.b)));
    }
    DrawList list;
    for (int i = 0; i < kCount; ++i)
        list.AddRect(ids[static_cast<std::size_t>(i)], static_cast<float>(i % 27) * 10, static_cast<float>(i / 27) * 10,
                     9, 9, 0xFFFFFFFF);
    for (int frameNo = 0; frameNo < 3; ++frameNo) {
        engine::Image frame = Render(list);
        int wrong = 0;
        for (int i = 0; i < kCount; ++i)
            if (!Near(PixelAt(frame, (i % 27) * 10 + 4, (i / 27) * 10 + 4), Distinct(i), 4)) ++wrong;
        EXPECT_EQ(wrong, 0) << "frame " << frameNo;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DrawPathTest, ::testing::Values(Backend::Sdl, Backend::DirectGl),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                             return std::string(param.param == Backend::Sdl ? "SdlRenderer" : "DirectGl");
                         });

}  // namespace
}  // namespace platform::testing
