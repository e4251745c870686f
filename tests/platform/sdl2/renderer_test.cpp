// The SDL renderer backend draws a hand-made DrawList offscreen; the pixels read back must show
// what the list asked for.
#include <SDL_image.h>

#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sdl2/renderer.h"
#include "sdl_test_support.h"

namespace platform::testing {
namespace {

using engine::BlendMode;
using engine::DrawList;
using engine::TextureId;

// Packed colours hold red in the lowest byte and alpha in the highest, the order FromPacked
// unpacks, so this is opaque red.
constexpr std::uint32_t kRed = 0xFF0000FF;
// What an untouched pixel of the view must read back as. FromPacked drops the alpha byte, so
// comparisons cover red, green and blue only.
const Rgb kView = FromPacked(kViewColor);
const Rgb kBar = FromPacked(kBarColor);

// Each channel must lie in 0 to 255: nothing is clamped, so a larger value would spill into the
// channel above it. Rgba(200, 200, 200) gives 0xFFC8C8C8.
std::uint32_t Rgba(int r, int g, int b, int a = 255) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

// Rows run top to bottom: red, green, then blue, white. Four different texels let a test tell a
// flipped or swapped picture from a correct one.
engine::Image Checker2x2() {
    engine::Image image(2, 2);
    const std::uint8_t texels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c) image.rgba[static_cast<std::size_t>(i) * 4 + c] = texels[i][c];
    return image;
}

// 270 x 480 is the portrait canvas at a quarter scale: the view fills the window exactly.
class RendererTest : public OffscreenVideo {
protected:
    void SetUp() override { OpenWindow(270, 480); }
};

// The quad covers x 50 to 109 and y 100 to 139, since the far edge (50 + 60 = 110) is exclusive.
// Sampling one pixel to either side of each edge catches an offset or a size that is wrong by a
// single pixel.
TEST_F(RendererTest, QuadLandsOnItsPixelsAndNowhereElse) {
    DrawList list;
    list.AddRect(TextureId{}, 50, 100, 60, 40, kRed);
    engine::Image frame = Render(list);
    ASSERT_EQ(frame.width, 270);
    ASSERT_EQ(frame.height, 480);
    EXPECT_TRUE(Near(PixelAt(frame, 50, 100), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 109, 139), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 80, 120), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 49, 120), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 110, 120), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 80, 99), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 80, 140), kView));
}

TEST_F(RendererTest, VertexColoursArriveInTheirChannels) {
    // The last two colours have three different channel values, so a swap of any two channels
    // shows up, not just a missing one.
    const engine::Color colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2f, 0.4f, 0.6f}, {1, 0.5f, 0}};
    for (const engine::Color& c : colours) {
        DrawList list;
        list.AddRect(TextureId{}, 0, 0, 270, 480, engine::PackColor(c));
        engine::Image frame = Render(list);
        // Adding 0.5 before the cast rounds to the nearest byte: 0.2 gives 51 and 0.5 gives 128.
        // The tolerance of 1 below leaves room for a renderer that rounds the other way.
        Rgb expected{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                     static_cast<int>(c.b * 255 + 0.5f)};
        EXPECT_TRUE(Near(PixelAt(frame, 135, 240), expected, 1)) << "colour " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(RendererTest, BlendModesTreatStraightAlphaRight) {
    struct Case {
        const char* name;
        int base;  // grey the area starts as
        std::uint32_t color;
        BlendMode blend;
        int expected;  // grey afterwards
    };
    // Alpha 128 is about 0.502. Half alpha: 64 * 0.498 + 255 * 0.502 = 160. Additive scales the
    // source by alpha first: 64 + 128 * 0.502 = 128, and 200 + 200 stops at 255. Multiply gives
    // 200 * 128 / 255 = 100, and lower alpha fades it towards no change: half transparent black
    // leaves 200 * 0.498 = 100, fully transparent black leaves 200.
    const Case cases[] = {
        {"alpha, opaque", 64, Rgba(200, 200, 200), BlendMode::Alpha, 200},
        {"alpha, half", 64, Rgba(255, 255, 255, 128), BlendMode::Alpha, 160},
        {"additive brightens", 64, Rgba(64, 64, 64), BlendMode::Additive, 128},
        {"additive scaled by alpha", 64, Rgba(128, 128, 128, 128), BlendMode::Additive, 128},
        {"additive saturates", 200, Rgba(200, 200, 200), BlendMode::Additive, 255},
        {"multiply darkens", 200, Rgba(128, 128, 128), BlendMode::Multiply, 100},
        {"multiply, half transparent black", 200, Rgba(0, 0, 0, 128), BlendMode::Multiply, 100},
        {"multiply, transparent", 200, Rgba(0, 0, 0, 0), BlendMode::Multiply, 200},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.AddRect(TextureId{}, 0, 0, 270, 480, Rgba(c.base, c.base, c.base));
        list.AddRect(TextureId{}, 50, 50, 100, 100, c.color, {0, 0}, {1, 1}, c.blend);
        engine::Image frame = Render(list);
        EXPECT_TRUE(Near(PixelAt(frame, 100, 100), {c.expected, c.expected, c.expected}, 3)) << c.name;
        // The base quad is opaque and fills the window, so this pixel shows that the blend stayed
        // within the second quad.
        EXPECT_TRUE(Near(PixelAt(frame, 20, 20), {c.base, c.base, c.base}, 1)) << c.name << ": outside the quad";
    }
}

TEST_F(RendererTest, ClipRectCutsTheCommand) {
    DrawList list;
    // The clip is x, y, width, height, so the last pixels kept are 20 + 50 - 1 = 69 and 30 + 60 -
    // 1 = 89. The quad itself fills the window, which leaves the clip as the only thing that can
    // cut it.
    list.AddRect(TextureId{}, 0, 0, 270, 480, kRed, {0, 0}, {1, 1}, BlendMode::Alpha, engine::ClipRect{20, 30, 50, 60});
    engine::Image frame = Render(list);
    EXPECT_TRUE(Near(PixelAt(frame, 20, 30), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 69, 89), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, 19, 50), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 70, 50), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 40, 29), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 40, 90), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 200, 300), kView));

    // A textured quad and a lone triangle (a worm body strip is made of those) cut the same way.
    TextureId checker = engine::Textures::Add(Checker2x2());
    const engine::ClipRect rightHalf{100, 0, 170, 480};
    list.Clear();
    list.AddRect(checker, 0, 0, 200, 200, 0xFFFFFFFF, {0, 0}, {1, 1}, BlendMode::Alpha, rightHalf);
    // Reserve returns the index of the first new vertex. The vertices are then written in place,
    // while the indices are appended by hand and must be offset by v because they count from the
    // start of the whole list.
    std::uint32_t v = list.Reserve(TextureId{}, BlendMode::Alpha, rightHalf, 3, 3);
    list.vertices[v] = {{0, 300}, kRed, {0, 0}};
    list.vertices[v + 1] = {{260, 300}, kRed, {1, 0}};
    list.vertices[v + 2] = {{0, 460}, kRed, {0, 1}};
    list.indices.insert(list.indices.end(), {v, v + 1, v + 2});
    frame = Render(list);
    EXPECT_TRUE(Near(PixelAt(frame, 50, 50), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 150, 50), {0, 255, 0}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 150, 150), {255, 255, 255}, 4));
    // At y 320 the triangle reaches to about x 227, so both this point and x 120 lie inside it and
    // only the clip can hide this one.
    EXPECT_TRUE(Near(PixelAt(frame, 50, 320), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 120, 320), {255, 0, 0}));
    // Closing the window does not empty engine::Textures, so each test removes what it added.
    engine::Textures::Remove(checker);
}

TEST_F(RendererTest, TextureIsSampledTintedReuploadedAndDropped) {
    TextureId id = engine::Textures::Add(Checker2x2());
    // Builds a new list on every call but keeps the same id, so any change between two frames
    // comes from the tint or from what the id holds at that moment.
    auto draw = [&](std::uint32_t tint) {
        DrawList list;
        list.AddRect(id, 0, 0, 200, 200, tint);
        return Render(list);
    };
    // The middle of each quarter is the middle of a texel: exact even with linear filtering.
    engine::Image frame = draw(0xFFFFFFFF);
    EXPECT_TRUE(Near(PixelAt(frame, 50, 50), {255, 0, 0}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 150, 50), {0, 255, 0}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 50, 150), {0, 0, 255}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 150, 150), {255, 255, 255}, 4));
    // Linear filtering blends between texels in between.
    Rgb between = PixelAt(frame, 100, 50);
    // x 100 is the border between the red and green texels, where each contributes about half.
    // Nearest filtering would leave one of the two channels at 0.
    EXPECT_GT(between.r, 40);
    EXPECT_GT(between.g, 40);

    frame = draw(Rgba(128, 128, 128));
    EXPECT_TRUE(Near(PixelAt(frame, 150, 150), {128, 128, 128}, 4));

    engine::Image yellow(1, 1);
    yellow.rgba = {255, 255, 0, 255};
    // The new picture differs in size as well as content. A count of 1 afterwards shows that it
    // replaced the earlier upload rather than joining it.
    engine::Textures::Update(id, yellow);
    frame = draw(0xFFFFFFFF);
    EXPECT_TRUE(Near(PixelAt(frame, 50, 50), {255, 255, 0}));
    EXPECT_EQ(renderer_->UploadedTextureCount(), 1u);

    engine::Textures::Remove(id);
    // Capture starts after the valid draws, so the single warning counted below belongs to the
    // frame that uses the removed id.
    engine::LogCapture log;
    frame = draw(0xFFFFFFFF);
    EXPECT_TRUE(Near(PixelAt(frame, 50, 50), kView)) << "a removed texture is not drawn";
    EXPECT_EQ(renderer_->UploadedTextureCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no pixels"), 1);
}

TEST_F(RendererTest, TransparentTexelsMultiplyNothing) {
    // Straight alpha: a transparent texel's colour must not stain a multiply.
    engine::Image image(2, 1);
    // Left texel transparent black, right texel opaque black. If alpha were ignored, both would
    // turn the grey to 0. The samples at x 10 and 190 lie outside the texel centres at 50 and 150,
    // so filtering does not mix the two.
    image.rgba = {0, 0, 0, 0, 0, 0, 0, 255};
    TextureId id = engine::Textures::Add(image);
    DrawList list;
    list.AddRect(TextureId{}, 0, 0, 270, 480, Rgba(200, 200, 200));
    list.AddRect(id, 0, 0, 200, 100, 0xFFFFFFFF, {0, 0}, {1, 1}, BlendMode::Multiply);
    engine::Image frame = Render(list);
    EXPECT_TRUE(Near(PixelAt(frame, 10, 50), {200, 200, 200}, 4));
    EXPECT_TRUE(Near(PixelAt(frame, 190, 50), {0, 0, 0}, 4));
    engine::Textures::Remove(id);
}

TEST_F(RendererTest, OddCommandsAreSkippedOrRepairedWithOneWarningEach) {
    engine::Image blue(1, 1);
    blue.rgba = {0, 0, 255, 255};
    TextureId tile = engine::Textures::Add(blue);
    DrawList list;
    list.AddRect(TextureId{}, 0, 0, 100, 100, kRed);
    // Has to happen while the red quad is the only one in the list, when index 2 is sure to be its
    // own. One bad index drops the command: its middle still shows the view colour.
    list.indices[2] = 999;                                              // points past the vertices
    list.AddRect(TextureId{987654}, 100, 100, 50, 50, kRed);            // a texture that was never added
    list.AddRect(tile, 160, 20, 60, 60, 0xFFFFFFFF, {-1, -1}, {2, 2});  // SDL 2 cannot wrap: clamped
    list.AddRect(TextureId{}, 200, 200, 20, 20, kRed, {0, 0}, {1, 1}, BlendMode::Additive);
    // One capture spans both renders, so a count of 1 proves that the second frame does not repeat
    // the warning.
    engine::LogCapture log;
    engine::Image frame = Render(list);
    frame = Render(list);
    EXPECT_TRUE(Near(PixelAt(frame, 50, 50), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 120, 120), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 190, 50), {0, 0, 255}));
    // Additive red lifts the red channel to 255 and leaves the view's own green and blue as they
    // were.
    EXPECT_TRUE(Near(PixelAt(frame, 210, 210), {255, kView.g, kView.b})) << "later commands still draw";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "vertices that do not exist"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "texture 987654"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "uv outside"), 1);
    engine::Textures::Remove(tile);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheFrame) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DrawList list;
    list.AddRect(TextureId{}, 10, 10, 30, 30, kRed);
    // Render is not used here because it ends by reading the pixels back. The screenshot is taken
    // from the frame just drawn.
    renderer_->BeginFrame();
    renderer_->Draw(list);
    // The test does not create the shots folder itself, so saving has to cope with a parent folder
    // that may not exist.
    std::filesystem::path file = folder / "shots" / "frame.png";
    ASSERT_TRUE(renderer_->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load picks a pixel format to suit the file. Converting to RGBA32 fixes the byte order as
    // red, green, blue, alpha, which the reader below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 270);
    EXPECT_EQ(rgba->h, 480);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, which is in bytes and may be larger than width * 4.
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(Near(at(20, 20), {255, 0, 0}));
    EXPECT_TRUE(Near(at(100, 100), kView));
    SDL_FreeSurface(rgba);
}

// A landscape window: the portrait view sits in the middle with bars left and right, and
// nothing drawn spills into them.
class LetterboxTest : public OffscreenVideo {
protected:
    void SetUp() override { OpenWindow(480, 270); }
};

// The view is 270 * 1080 / 1920 = 151.875 wide and centred, so it runs from about x 164 to 316.
// The bars are sampled 2 pixels beyond those edges, clear of the partly covered columns. The red
// quad spans the whole window, so red in a bar would mean that drawing is not confined to the
// view.
TEST_F(LetterboxTest, PortraitViewHasBarsInALandscapeWindow) {
    float x, y, w, h;
    engine::Screen::ViewRect(x, y, w, h);
    ASSERT_NEAR(w, 270.0f * 1080 / 1920, 0.01f);
    DrawList list;
    list.AddRect(TextureId{}, 0, 0, 480, 270, kRed);
    engine::Image frame = Render(list);
    EXPECT_TRUE(Near(PixelAt(frame, 5, 135), kBar));
    EXPECT_TRUE(Near(PixelAt(frame, static_cast<int>(x) - 2, 135), kBar));
    EXPECT_TRUE(Near(PixelAt(frame, 240, 135), {255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(frame, static_cast<int>(x + w) + 2, 135), kBar));
    EXPECT_TRUE(Near(PixelAt(frame, 475, 5), kBar));

    // Without anything drawn the view still shows, darker bars around it.
    frame = Render(DrawList{});
    EXPECT_TRUE(Near(PixelAt(frame, 240, 135), kView));
    EXPECT_TRUE(Near(PixelAt(frame, 5, 135), kBar));
}

}  // namespace
}  // namespace platform::testing
