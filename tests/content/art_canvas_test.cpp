// The rasteriser, compositing and effects under the generators.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "content/art/canvas.h"
#include "content/art/color.h"
#include "content/art/effects.h"

namespace content::art {
namespace {

// Bytes run red, green, blue, alpha, so index 3 is the alpha, widened to int for comparing.
int Alpha(const engine::Image& img, int x, int y) { return img.Pixel(x, y)[3]; }

// Adds up alpha in units of whole pixels: a pixel at 128 counts as about 0.5. For a shape painted
// in an opaque colour the total is therefore its area in pixels, soft edge included.
double AlphaSum(const engine::Image& img) {
    double sum = 0.0;
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
    return sum;
}

TEST(ArtCanvas, CircleHasSolidCentreTransparentOutsideAndSoftEdge) {
    engine::Image img(32, 32);
    Canvas canvas(img);
    canvas.FillCircle({16.0f, 16.0f}, 7.5f, Rgb(0xFF0000));
    const std::uint8_t* centre = img.Pixel(16, 16);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[3], 255);
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5), so (16, 26) is about 10.5 px from the
    // circle's centre and well clear of the radius of 7.5.
    EXPECT_EQ(Alpha(img, 0, 0), 0);
    EXPECT_EQ(Alpha(img, 16, 26), 0);
    // Pixel (23, 16) has its centre 7.52 px from the circle's centre: about half covered.
    EXPECT_GT(Alpha(img, 23, 16), 90);
    EXPECT_LT(Alpha(img, 23, 16), 165);
    // Coverage adds up to the circle's area.
    EXPECT_NEAR(AlphaSum(img), kPi * 7.5 * 7.5, kPi * 7.5 * 7.5 * 0.01);
}

// Colour is stored without being multiplied by alpha. That is why a half-transparent red still
// reads 255 in its red byte, and why layering has to divide by the resulting alpha.
TEST(ArtCanvas, StraightAlphaCompositing) {
    engine::Image img(2, 1);
    Canvas canvas(img);
    // Half-transparent red onto nothing keeps its full colour (no darkening towards black).
    canvas.FillRect({0, 0, 1, 1}, Rgb(0xFF0000, 0.5f));
    EXPECT_EQ(img.Pixel(0, 0)[0], 255);
    EXPECT_NEAR(img.Pixel(0, 0)[3], 128, 1);
    // Half-transparent blue over opaque white mixes evenly.
    canvas.FillRect({1, 0, 2, 1}, palette::kWhite);
    canvas.FillRect({1, 0, 2, 1}, Rgb(0x0000FF, 0.5f));
    EXPECT_NEAR(img.Pixel(1, 0)[0], 128, 1);
    EXPECT_NEAR(img.Pixel(1, 0)[2], 255, 1);
    EXPECT_EQ(img.Pixel(1, 0)[3], 255);
    // Two half layers over nothing make 75 % alpha with the colours weighted by their share.
    engine::Image two(1, 1);
    Canvas c2(two);
    c2.FillRect({0, 0, 1, 1}, Rgb(0xFF0000, 0.5f));
    // The second layer leaves the first 0.5 × (1 − 0.5) = 0.25 of the pixel and takes 0.5 itself.
    // Together they cover 0.75, and 0.75 × 255 gives the 191 expected below.
    c2.FillRect({0, 0, 1, 1}, Rgb(0x0000FF, 0.5f));
    EXPECT_NEAR(two.Pixel(0, 0)[3], 191, 1);
    EXPECT_NEAR(two.Pixel(0, 0)[0], 85, 2);   // red: 0.25 / 0.75
    EXPECT_NEAR(two.Pixel(0, 0)[2], 170, 2);  // blue: 0.5 / 0.75
}

// The steps share one three-pixel picture and build on each other: Atop needs the green pixel 1
// and the empty pixel 2, Behind then fills pixel 2, and Erase works on pixel 0, which is still
// green. Changing their order changes the expected values.
TEST(ArtCanvas, BlendModes) {
    engine::Image img(3, 1);
    Canvas canvas(img);
    canvas.FillRect({0, 0, 2, 1}, Rgb(0x00FF00));  // pixels 0 and 1 opaque green, 2 empty

    canvas.SetBlend(Blend::Atop);
    canvas.FillRect({1, 0, 3, 1}, Rgb(0xFF0000));
    EXPECT_EQ(img.Pixel(1, 0)[0], 255) << "Atop paints where there is picture";
    EXPECT_EQ(img.Pixel(2, 0)[3], 0) << "Atop paints nothing where there is none";

    canvas.SetBlend(Blend::Behind);
    canvas.FillRect({0, 0, 3, 1}, Rgb(0x0000FF));
    EXPECT_EQ(img.Pixel(0, 0)[1], 255) << "Behind leaves opaque pixels as they were";
    EXPECT_EQ(img.Pixel(2, 0)[2], 255) << "Behind fills empty pixels";

    canvas.SetBlend(Blend::Erase);
    // Erasing at 0.75 keeps a quarter of the alpha: 255 × 0.25 is about 64. The black of the paint
    // must leave no trace in the colour bytes.
    canvas.FillRect({0, 0, 1, 1}, Rgb(0x000000, 0.75f));
    EXPECT_NEAR(img.Pixel(0, 0)[3], 64, 1);
    EXPECT_EQ(img.Pixel(0, 0)[1], 255) << "erasing lowers alpha, not colour";
}

TEST(ArtCanvas, TransformMovesTurnsAndScalesShapes) {
    engine::Image direct(40, 40), moved(40, 40);
    Canvas a(direct), b(moved);
    a.FillEllipse({20, 20}, {12, 5}, palette::kWhite);
    // The same ellipse described upright at half size, then turned a quarter and doubled.
    b.Translate(20, 20);
    // Transforms act on a shape in the reverse order of the calls: the radii 2.5 × 6 are first
    // doubled to 5 × 12, then the quarter turn makes them 12 × 5, and last the centre moves to
    // (20, 20). Translating after the scale would double and turn the offset as well.
    b.Rotate(kPi / 2.0f);
    b.Scale(2.0f);
    b.FillEllipse({0, 0}, {2.5f, 6.0f}, palette::kWhite);
    // Both ellipses are white, so only the alpha bytes are compared. A few levels of difference
    // are allowed because the two edges are reached through different arithmetic.
    int worst = 0;
    for (std::size_t i = 3; i < direct.rgba.size(); i += 4)
        worst = std::max(worst, std::abs(direct.rgba[i] - moved.rgba[i]));
    EXPECT_LE(worst, 3);
    // Without the restore, this translation would pass through the quarter turn and the doubling
    // and shift tx by 200 px, so tx staying at 20 shows that the saved transform came back.
    b.Save();
    b.Translate(100, 100);
    b.Restore();
    EXPECT_FLOAT_EQ(b.GetTransform().tx, 20.0f);
}

TEST(ArtCanvas, GradientsAndPatterns) {
    engine::Image img(101, 4);
    Canvas canvas(img);
    // The ends lie on the centres of pixels 0 and 100, so those two get the pure end colours, and
    // pixel 50, centred at 50.5, is exactly halfway.
    canvas.FillRect({0, 0, 101, 1}, Paint::Linear({0.5f, 0}, {100.5f, 0}, Rgb(0xFF0000), Rgb(0x0000FF)));
    EXPECT_EQ(img.Pixel(0, 0)[0], 255);
    EXPECT_EQ(img.Pixel(100, 0)[2], 255);
    EXPECT_NEAR(img.Pixel(50, 0)[0], 128, 2);
    EXPECT_NEAR(img.Pixel(50, 0)[2], 128, 2);

    // With a period of 20 and half of it white, columns 0 to 9 are white, 10 to 19 black, and
    // white starts again at 20.
    canvas.FillRect({0, 1, 101, 2}, Paint::Stripes(palette::kWhite, Rgb(0x000000), 20.0f, 0.0f, 0.5f));
    EXPECT_EQ(img.Pixel(5, 1)[0], 255);   // inside a white band
    EXPECT_EQ(img.Pixel(15, 1)[0], 0);    // inside a black band
    EXPECT_EQ(img.Pixel(25, 1)[0], 255);  // the next period

    // Pixel (50, 2) is half a pixel from the centre, so it is nearly white: 255 × (1 − 0.5 / 40)
    // is about 252. Pixel 95 is 45 px away, past the radius of 40, and takes the outer colour.
    canvas.FillRect({0, 2, 101, 4}, Paint::Radial({50.5f, 3}, 40.0f, palette::kWhite, Rgb(0x000000)));
    EXPECT_GT(img.Pixel(50, 2)[0], 240);
    EXPECT_LT(img.Pixel(95, 2)[0], 10);
}

TEST(ArtCanvas, PolygonSdfSignIgnoresWinding) {
    const std::vector<Vec2> cw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vec2> ccw(cw.rbegin(), cw.rend());
    // Distances are negative inside and positive outside, for either corner order. (5, 5) is 5 px
    // from each side, (13, 5) is 3 px beyond the right side, and (13, 14) is nearest to the corner
    // (10, 10), at offsets 3 and 4, hence 5.
    for (const auto* poly : {&cw, &ccw}) {
        EXPECT_NEAR(sdf::Polygon({5, 5}, *poly), -5.0f, 1e-4f);
        EXPECT_NEAR(sdf::Polygon({13, 5}, *poly), 3.0f, 1e-4f);
        EXPECT_NEAR(sdf::Polygon({13, 14}, *poly), 5.0f, 1e-4f);
    }
    const auto star = StarPoints({0, 0}, 10.0f, 4.0f, 5);
    EXPECT_EQ(star.size(), 10u);
    EXPECT_LT(sdf::Polygon({0, 0}, star), 0.0f);
    EXPECT_GT(sdf::Polygon({0, 9.5f}, star), 0.0f);  // between two points at the bottom
}

TEST(ArtColor, HsvRoundTripsAndHelpers) {
    struct Case {
        std::uint32_t rgb;
        float h;
    };
    // The last case has no channel at 0 or 255. Its bytes are 61, 220, 151, green being largest,
    // so the hue is 60 × (2 + (151 − 61) / (220 − 61)), about 153.96.
    for (const Case& c : {Case{0xFF0000, 0.0f}, Case{0x00FF00, 120.0f}, Case{0x0000FF, 240.0f}, Case{0xFFFF00, 60.0f},
                          Case{0x3DDC97, 153.96f}}) {
        const Color in = Rgb(c.rgb);
        const Hsv hsv = ToHsv(in);
        EXPECT_NEAR(hsv.h, c.h, 0.5f) << std::hex << c.rgb;
        const Color out = FromHsv(hsv);
        EXPECT_NEAR(out.r, in.r, 1e-4f);
        EXPECT_NEAR(out.g, in.g, 1e-4f);
        EXPECT_NEAR(out.b, in.b, 1e-4f);
    }
    // −120 degrees is the same hue as 240, which is blue.
    EXPECT_NEAR(FromHsv(-120.0f, 1.0f, 1.0f).b, 1.0f, 1e-5f);  // hue wraps
    EXPECT_EQ(Lighten(Rgb(0x000000), 1.0f), palette::kWhite);
    EXPECT_EQ(Darken(palette::kWhite, 1.0f), Rgb(0x000000));
    const Color outline = OutlineOf(palette::kLemon);
    EXPECT_LT(outline.r + outline.g + outline.b, (palette::kLemon.r + palette::kLemon.g + palette::kLemon.b) * 0.6f);
}

TEST(ArtEffects, BlurKeepsMassAndSpreads) {
    // A single 1 in the middle of the grid is 10 cells from the nearest edge. The blur reaches 6,
    // so nothing is lost at the border and the sum must stay 1.
    std::vector<float> v(21 * 21, 0.0f);
    v[10 * 21 + 10] = 1.0f;
    BoxBlur(v, 21, 21, 2, 3);
    EXPECT_NEAR(std::accumulate(v.begin(), v.end(), 0.0f), 1.0f, 1e-4f);
    EXPECT_GT(v[10 * 21 + 10], v[10 * 21 + 13]);
    EXPECT_GT(v[10 * 21 + 16], 0.0f);  // three passes of radius 2 reach 6 px
    EXPECT_LT(v[10 * 21 + 17], 1e-6f);
    EXPECT_GE(*std::min_element(v.begin(), v.end()), 0.0f) << "rounding in the running sum never goes negative";
}

TEST(ArtEffects, ShadowOutlineAndGlowGoBehind) {
    engine::Image img(40, 40);
    Canvas canvas(img);
    canvas.FillCircle({20, 16}, 8, Rgb(0xFF0000));
    const engine::Image before = img;
    AddDropShadow(img, 0, 6, 2, Rgb(0x000000, 0.5f));
    EXPECT_EQ(std::vector<std::uint8_t>(img.Pixel(20, 16), img.Pixel(20, 16) + 4),
              std::vector<std::uint8_t>(before.Pixel(20, 16), before.Pixel(20, 16) + 4));
    // The circle ends at y = 24. Its shadow, moved down 6 px, has its centre at 22 and reaches
    // about 30, so row 28 shows shadow alone.
    EXPECT_GT(Alpha(img, 20, 28), 40) << "shadow below the circle";
    EXPECT_EQ(Alpha(img, 20, 4), 0) << "nothing above it";

    engine::Image ring(40, 40);
    Canvas rc(ring);
    rc.FillCircle({20, 20}, 8, palette::kWhite);
    const double area = AlphaSum(ring);
    AddOutline(ring, 3.0f, Rgb(0x000000));
    // A 3 px outline grows the disc from radius 8 to 11. The slack is 6 % of the original disc's
    // area, about 12 px.
    EXPECT_NEAR(AlphaSum(ring), kPi * 11.0 * 11.0, area * 0.06);
    EXPECT_EQ(ring.Pixel(20, 20)[0], 255) << "the inside keeps its colour";
    EXPECT_EQ(ring.Pixel(20, 10)[0], 0) << "the rim is the outline colour";
}

TEST(ArtEffects, QuarterTurnsAndResize) {
    engine::Image img(3, 2);
    img.Pixel(0, 0)[0] = 1;  // top-left marker
    const engine::Image cw = RotateQuarterTurns(img, 1);
    EXPECT_EQ(cw.width, 2);
    EXPECT_EQ(cw.height, 3);
    EXPECT_EQ(cw.Pixel(1, 0)[0], 1) << "top-left goes to top-right on a clockwise turn";
    // Together with the first turn this makes 1 + 2 + 1 = 4 quarter turns, which must give back
    // the original bytes.
    EXPECT_EQ(RotateQuarterTurns(RotateQuarterTurns(cw, 2), 1).rgba, img.rgba);

    engine::Image solid(64, 64);
    Canvas(solid).Clear(Rgb(0x336699));
    const engine::Image small = Resized(solid, 16, 8);
    EXPECT_EQ(small.width, 16);
    EXPECT_EQ(small.Pixel(7, 3)[2], 0x99);
    EXPECT_EQ(small.Pixel(0, 0)[3], 255);
}

}  // namespace
}  // namespace content::art
