/*
 * Paints the game's food, coins, chests, keys, gems, power-ups, auras and obstacles into new
 * square pictures. Most of the public functions settle the size, wrap an image in a Canvas and
 * build a Frame, so that shapes can be written as fractions of the picture. Parts are painted back
 * to front, and details that must stay inside a shape use Blend::Atop between Save and Restore.
 * Outlines, glows and drop shadows work on the finished pixels, so they come after the drawing
 * they should surround. Random details come from fixed seeds or from the obstacle variant.
 */
#include "content/art/sizes.h"
#include "content/art/items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/effects.h"
#include "content/art/face.h"
#include "content/art/random.h"
#include "engine/log.h"

namespace content::art {
namespace {

// Scales fractions of the picture to pixels, so one set of numbers serves any size. With s = 64,
// f(0.5, 0.25) is the point {32, 16} and f(0.25) is the length 16.
struct Frame {
    float s;
    Vec2 operator()(float x, float y) const { return {x * s, y * s}; }
    float operator()(float v) const { return v * s; }
};

// DrawOrb's colours, indexed directly by the piece number. The array needs an entry for every
// piece below kFoodPiecesPerSet, because Food only clamps to that range.
constexpr std::array<Color, 9> kOrbColors = {palette::kCherry, palette::kTangerine, palette::kLemon,
                                             palette::kLime,   palette::kMint,      palette::kAqua,
                                             palette::kSky,    palette::kGrape,     palette::kBubblegum};

// A four-pointed twinkle; the inner radius of 0.28r makes the arms thin.
void Sparkle(Canvas& canvas, Vec2 c, float r, const Color& color = palette::kWhite) {
    const auto pts = StarPoints(c, r, r * 0.28f, 4, 0.0f);
    canvas.FillPolygon(pts, color);
}

// Points along a spiral band, for peppermint and lollipop swirls.
std::vector<Vec2> SwirlWedge(Vec2 c, float radius, float startAngle, float width, float twist) {
    // Both edges run from the centre to the rim and turn by `twist` on the way, `width` radians
    // apart. The second is appended in reverse, so the outline goes out along one edge and back
    // along the other instead of crossing itself.
    std::vector<Vec2> edge1, edge2;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        const float r = radius * t;
        edge1.push_back(Polar(c, r, startAngle + twist * t));
        edge2.push_back(Polar(c, r, startAngle + width + twist * t));
    }
    std::vector<Vec2> poly = edge1;
    poly.insert(poly.end(), edge2.rbegin(), edge2.rend());
    return poly;
}

// Draws a leaf that starts at `at` and grows along `angle`. The leaf is laid out along the x axis
// in its own moved and turned coordinates, and Restore gives the caller its own back.
void DrawLeaf(Canvas& canvas, Vec2 at, float length, float angle, const Color& color = Rgb(0x4CC45A)) {
    canvas.Save();
    canvas.Translate(at.x, at.y);
    canvas.Rotate(angle);
    canvas.FillEllipse({length * 0.5f, 0}, {length * 0.5f, length * 0.24f},
                       Paint::Linear({0, -length * 0.24f}, {0, length * 0.24f}, Lighten(color, 0.25f),
                                     Darken(color, 0.1f)));
    canvas.Line({length * 0.1f, 0}, {length * 0.8f, 0}, std::max(0.8f, length * 0.05f),
                WithAlpha(Darken(color, 0.35f), 0.7f));
    canvas.Restore();
}

// Builds the orb from a wide halo, a bright core, a thin ring and a gloss. The halo's radius of
// 0.49 stays within the picture's half width of 0.5 and fades to zero alpha, so no cut edge shows
// at the border.
void DrawOrb(Canvas& canvas, Frame f, const Color& col) {
    const Vec2 c = f(0.5f, 0.5f);
    canvas.FillCircle(
        c, f(0.49f),
        Paint::Radial(c, f(0.49f),
                      {{0.0f, WithAlpha(col, 0.75f)}, {0.5f, WithAlpha(col, 0.35f)}, {1.0f, WithAlpha(col, 0.0f)}}));
    // The gradient starts up and to the left of the centre, which makes the flat disc look like a
    // lit ball.
    canvas.FillCircle(c, f(0.31f),
                      Paint::Radial(c + Vec2{-f(0.07f), -f(0.08f)}, f(0.36f), Lighten(col, 0.75f), Lighten(col, 0.05f)));
    // The ring is centred at 0.295 and 0.028 thick, so it covers 0.281 to 0.309 and ends just
    // inside the core's edge at 0.31.
    canvas.StrokeCircle(c, f(0.295f), f(0.028f), WithAlpha(Lighten(col, 0.6f), 0.9f));
    DrawGloss(canvas, c, f(0.29f), 0.65f);
}

// Draws one of nine sweets: 0 to 7 have their own case and any other number gives the macaron.
// Cases that change the transform or blend mode restore it before they end, so the canvas comes
// back as it was.
void DrawCandy(Canvas& canvas, Frame f, int piece) {
    const Vec2 c = f(0.5f, 0.5f);
    switch (piece) {
        case 0: {  // wrapped sweet
            const Color col = palette::kBubblegum;
            canvas.Save();
            canvas.Translate(c.x, c.y);
            canvas.Rotate(-0.45f);
            // The same wrapper end is drawn twice, mirrored by `side`. It starts at 0.16, inside
            // the sweet's half width of 0.22, so the body painted afterwards hides the join.
            for (float side : {-1.0f, 1.0f}) {
                const std::vector<Vec2> end = {{side * f(0.16f), 0},
                                               {side * f(0.42f), -f(0.16f)},
                                               {side * f(0.38f), 0},
                                               {side * f(0.42f), f(0.16f)}};
                // Subtracting a length from a distance moves the shape's edge outwards by that
                // much, which softens a polygon's sharp corners. Other shapes below use the same
                // step.
                canvas.FillSdf(
                    Rect{-f(0.5f), -f(0.2f), f(0.5f), f(0.2f)},
                    [&](Vec2 p) { return sdf::Polygon(p, end) - f(0.015f); }, Lighten(col, 0.25f));
                canvas.Line({side * f(0.25f), 0}, {side * f(0.38f), -f(0.08f)}, f(0.02f),
                            WithAlpha(Darken(col, 0.2f), 0.8f));
                canvas.Line({side * f(0.25f), 0}, {side * f(0.38f), f(0.08f)}, f(0.02f),
                            WithAlpha(Darken(col, 0.2f), 0.8f));
            }
            canvas.FillEllipse({0, 0}, {f(0.22f), f(0.18f)},
                               Paint::Radial({-f(0.05f), -f(0.06f)}, f(0.26f), Lighten(col, 0.3f), col));
            // This inner Save covers only the blend mode. The first Restore ends Atop, the second
            // undoes the move and turn, and the gloss then uses picture coordinates again, so its
            // light does not tilt with the sweet.
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            canvas.FillEllipse({0, 0}, {f(0.22f), f(0.18f)},
                               Paint::Stripes(WithAlpha(palette::kWhite, 0.85f), palette::kTransparent, f(0.12f), 0.6f,
                                              0.4f));
            canvas.Restore();
            canvas.Restore();
            DrawGloss(canvas, c, f(0.17f), 0.6f);
            break;
        }
        case 1: {  // lollipop
            const Color col = palette::kTangerine;
            // The stick goes first and begins inside the disc, so the disc covers its upper end.
            canvas.Line(f(0.52f, 0.55f), f(0.72f, 0.9f), f(0.07f), Rgb(0xFFF3E3));
            const Vec2 d = f(0.45f, 0.4f);
            canvas.FillCircle(d, f(0.3f), col);
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            // The radius grows evenly from 0 to 0.3 over 2.6 turns, so neighbouring turns are
            // about 0.115 apart. A band of 0.06 fills roughly half of that, giving stripes of
            // similar width. Atop trims the part of the stroke that passes the rim.
            std::vector<Vec2> spiral;
            for (int i = 0; i <= 80; ++i) {
                const float t = static_cast<float>(i) / 80.0f;
                spiral.push_back(Polar(d, f(0.3f) * t, t * kTau * 2.6f));
            }
            canvas.Polyline(spiral, f(0.06f), Rgb(0xFFF3B0));
            canvas.Restore();
            DrawRoundShading(canvas, d, f(0.3f), 0.3f);
            DrawGloss(canvas, d, f(0.3f), 0.55f);
            break;
        }
        case 2: {  // gumdrop
            const Color col = palette::kLime;
            // A round dome and a wide flat base, joined with a blend of 0.06 so that no crease
            // shows between them.
            auto drop = [&](Vec2 p) {
                const float dome = sdf::Circle(p, f(0.5f, 0.5f), f(0.3f));
                const float base = sdf::RoundedBox(p, f(0.5f, 0.66f), {f(0.32f), f(0.14f)}, f(0.08f));
                return sdf::SmoothUnion(dome, base, f(0.06f));
            };
            canvas.FillSdf(Rect{f(0.1f), f(0.15f), f(0.9f), f(0.85f)}, drop,
                           Paint::Linear(f(0, 0.2f), f(0, 0.8f), Lighten(col, 0.3f), Darken(col, 0.1f)));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            // Sugar grains come from a fixed seed, so a second drawing repeats the layout. The
            // positions cover a rectangle larger than the sweet, and Atop keeps grains outside its
            // shape from showing.
            Rng rng(202);
            for (int i = 0; i < 26; ++i)
                canvas.FillCircle(f(rng.Range(0.15f, 0.85f), rng.Range(0.2f, 0.82f)), f(0.018f),
                                  WithAlpha(palette::kWhite, 0.85f));
            canvas.Restore();
            DrawGloss(canvas, f(0.5f, 0.52f), f(0.28f), 0.5f);
            break;
        }
        case 3: {  // donut
            const Color dough = Rgb(0xE8B06A);
            const Color icing = Rgb(0xFF7AB6);
            // Taking the maximum with a negated circle cuts that circle out, which makes the hole.
            canvas.FillSdf(
                Rect{0, 0, f(1.0f), f(1.0f)},
                [&](Vec2 p) { return std::max(sdf::Circle(p, c, f(0.36f)), -sdf::Circle(p, c, f(0.11f))); },
                Paint::Radial(c, f(0.36f), Lighten(dough, 0.2f), Darken(dough, 0.15f)));
            auto icingSdf = [&](Vec2 p) {
                const Vec2 q = p - c;
                const float a = std::atan2(q.y, q.x);
                // Seven waves move the icing's outer edge between 0.275 and 0.325, so dough still
                // shows up to its edge at 0.36. The number of waves must be whole: atan2 jumps
                // from pi to -pi on the left, and only then does the sine match on both sides.
                const float wobble = f(0.3f) + f(0.025f) * std::sin(a * 7.0f);
                return std::max(Length(q) - wobble, -(Length(q) - f(0.15f)));
            };
            canvas.FillSdf(Rect{0, 0, f(1.0f), f(1.0f)}, icingSdf,
                           Paint::Radial(c + Vec2{-f(0.08f), -f(0.1f)}, f(0.4f), Lighten(icing, 0.3f), icing));
            Rng rng(303);
            const std::array<Color, 4> sprinkle = {palette::kLemon, palette::kAqua, palette::kWhite, palette::kLime};
            for (int i = 0; i < 14; ++i) {
                const float a = rng.Range(0.0f, kTau);
                // Sprinkle centres stay between 0.19 and 0.26, inside the icing, which runs from
                // 0.15 to at least 0.275. The second random angle `t` turns the sprinkle itself,
                // independent of where it sits.
                const float r = rng.Range(0.19f, 0.26f);
                const Vec2 at = Polar(c, f(r), a);
                const float t = rng.Range(0.0f, kPi);
                const Vec2 d{std::cos(t) * f(0.025f), std::sin(t) * f(0.025f)};
                canvas.Line(at - d, at + d, f(0.022f), sprinkle[static_cast<std::size_t>(i) % sprinkle.size()]);
            }
            DrawGloss(canvas, c, f(0.32f), 0.35f);
            break;
        }
        case 4: {  // star candy
            const Color col = palette::kLemon;
            const auto pts = StarPoints(c, f(0.4f), f(0.2f), 5);
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, pts) - f(0.03f); },
                Paint::Radial(f(0.45f, 0.4f), f(0.45f), Lighten(col, 0.4f), Darken(col, 0.08f)));
            // A smaller pale star on the same centre looks like a raised middle.
            const auto inner = StarPoints(c, f(0.22f), f(0.11f), 5);
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, inner) - f(0.02f); },
                WithAlpha(palette::kWhite, 0.35f));
            DrawGloss(canvas, c, f(0.3f), 0.5f);
            break;
        }
        case 5: {  // heart candy
            const Color col = palette::kCherry;
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Heart(p, f(0.5f, 0.52f), f(0.72f)); },
                Paint::Radial(f(0.4f, 0.38f), f(0.5f), Lighten(col, 0.35f), Darken(col, 0.1f)));
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)},
                [&](Vec2 p) { return std::fabs(sdf::Heart(p, f(0.5f, 0.52f), f(0.5f))) - f(0.018f); },
                WithAlpha(palette::kWhite, 0.5f));
            DrawGloss(canvas, f(0.5f, 0.48f), f(0.3f), 0.55f);
            break;
        }
        case 6: {  // peppermint
            canvas.FillCircle(c, f(0.36f), palette::kWhite);
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            // Six wedges start 60 degrees apart and are 30 degrees wide, so red and white take
            // equal shares. They reach out to 0.4, past the sweet's 0.36, and Atop cuts them
            // exactly at the rim.
            for (int i = 0; i < 6; ++i) {
                const auto wedge = SwirlWedge(c, f(0.4f), kTau * static_cast<float>(i) / 6.0f, kTau / 12.0f, 1.2f);
                canvas.FillPolygon(wedge, palette::kCherry);
            }
            canvas.Restore();
            canvas.FillCircle(c, f(0.06f), palette::kCherry);
            DrawRoundShading(canvas, c, f(0.36f), 0.25f);
            DrawGloss(canvas, c, f(0.36f), 0.5f);
            break;
        }
        case 7: {  // jelly bean
            const Color col = palette::kGrape;
            const Vec2 ac = f(0.5f, 0.78f);
            // The bean is a thick arc: the distance to a curve of radius 0.36, widened by 0.15 on
            // either side. Its centre lies below the middle of the picture, so the bean arches
            // upwards.
            auto bean = [&](Vec2 p) { return sdf::Arc(p, ac, f(0.36f), kPi * 1.22f, kPi * 1.78f) - f(0.15f); };
            canvas.FillSdf(Rect{0, 0, f(1), f(1)}, bean,
                           Paint::Linear(f(0, 0.25f), f(0, 0.65f), Lighten(col, 0.35f), Darken(col, 0.1f)));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            canvas.StrokeArc(ac, f(0.44f), kPi * 1.3f, kPi * 1.55f, f(0.05f), WithAlpha(palette::kWhite, 0.6f));
            canvas.Restore();
            break;
        }
        default: {  // macaron
            const Color shell = palette::kMint;
            for (float y : {0.36f, 0.64f}) {
                canvas.FillSdf(
                    Rect{0, 0, f(1), f(1)},
                    [&](Vec2 p) {
                        return sdf::RoundedBox(p, f(0.5f, y), {f(0.34f), f(0.12f)}, f(0.11f));
                    },
                    Paint::Linear(f(0, y - 0.12f), f(0, y + 0.12f), Lighten(shell, 0.35f), Darken(shell, 0.05f)));
            }
            // The shells leave a gap from 0.48 to 0.52. The filling's half height swings between
            // 0.038 and 0.062 with the sine, so even its thinnest spots close that gap, and it is
            // drawn last to lie over both shells.
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)},
                [&](Vec2 p) {
                    const float wave = f(0.012f) * std::sin(p.x / f(0.04f));
                    return sdf::RoundedBox(p, f(0.5f, 0.5f), {f(0.31f), f(0.05f) + wave}, f(0.04f));
                },
                Rgb(0xFFF6E5));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            canvas.FillEllipse(f(0.4f, 0.3f), {f(0.14f), f(0.035f)}, WithAlpha(palette::kWhite, 0.55f));
            canvas.Restore();
            break;
        }
    }
}

// Draws one of nine fruits, with the lemon for any number outside 0 to 7. Stems and leaves are
// drawn before the body where the body should hide their lower ends, and after it where they
// should lie on top.
void DrawFruit(Canvas& canvas, Frame f, int piece) {
    const Vec2 c = f(0.5f, 0.52f);
    const Color stem = Rgb(0x7A4A2A);
    switch (piece) {
        case 0: {  // apple
            const Color col = Rgb(0xFF4757);
            const Vec2 ac = c + Vec2{0, f(0.04f)};
            // Two ellipses side by side are blended into one body with two shoulders, and then
            // small circles are cut out at the top and bottom.
            auto apple = [&](Vec2 p) {
                const float l = sdf::Ellipse(p, ac + Vec2{-f(0.1f), 0}, {f(0.23f), f(0.27f)});
                const float r = sdf::Ellipse(p, ac + Vec2{f(0.1f), 0}, {f(0.23f), f(0.27f)});
                const float body = sdf::SmoothUnion(l, r, f(0.06f));
                // A dimple at the top and a slight one at the bottom.
                const float top = sdf::Circle(p, ac + Vec2{0, -f(0.31f)}, f(0.07f));
                const float bottom = sdf::Circle(p, ac + Vec2{0, f(0.32f)}, f(0.05f));
                return sdf::Subtract(sdf::Subtract(body, top), bottom);
            };
            // The stem's foot is at 0.2 above the centre, inside the body, so the apple painted
            // later covers it and the stem seems to grow out of the dimple.
            canvas.Line(ac + Vec2{0, -f(0.2f)}, ac + Vec2{f(0.05f), -f(0.4f)}, f(0.05f), stem);
            DrawLeaf(canvas, ac + Vec2{f(0.04f), -f(0.33f)}, f(0.22f), -0.5f);
            canvas.FillSdf(Rect{0, 0, f(1), f(1)}, apple,
                           Paint::Radial(ac + Vec2{-f(0.1f), -f(0.1f)}, f(0.4f), Lighten(col, 0.35f),
                                         Darken(col, 0.12f)));
            DrawGloss(canvas, ac + Vec2{-f(0.08f), 0}, f(0.24f), 0.55f);
            break;
        }
        case 1: {  // cherries
            const Color col = Rgb(0xE8174A);
            const Vec2 top = f(0.56f, 0.14f);
            // Stems first, cherries in a second loop: the stems end 0.12 above the centres, inside
            // the radius of 0.17, and so disappear behind the fruit. Both loops must use the same
            // two positions.
            for (Vec2 b : {f(0.32f, 0.66f), f(0.66f, 0.7f)}) {
                canvas.Polyline(std::vector<Vec2>{b + Vec2{0, -f(0.12f)}, (b + top) * 0.5f + Vec2{f(0.02f), -f(0.05f)},
                                                  top},
                                f(0.035f), Rgb(0x5B8C2A));
            }
            DrawLeaf(canvas, top, f(0.22f), -0.2f);
            for (Vec2 b : {f(0.32f, 0.66f), f(0.66f, 0.7f)}) {
                canvas.FillCircle(b, f(0.17f),
                                  Paint::Radial(b + Vec2{-f(0.05f), -f(0.05f)}, f(0.22f), Lighten(col, 0.35f),
                                                Darken(col, 0.1f)));
                DrawGloss(canvas, b, f(0.16f), 0.6f);
            }
            break;
        }
        case 2: {  // strawberry
            const Color col = Rgb(0xFF3B5C);
            auto berry = [&](Vec2 p) {
                const std::vector<Vec2> tri = {f(0.22f, 0.36f), f(0.78f, 0.36f), f(0.5f, 0.84f)};
                // Growing the triangle by 0.1 turns it into a plump berry whose tip moves from
                // 0.84 down to 0.94.
                return sdf::Polygon(p, tri) - f(0.1f);
            };
            canvas.FillSdf(Rect{0, 0, f(1), f(1)}, berry,
                           Paint::Radial(f(0.42f, 0.38f), f(0.5f), Lighten(col, 0.3f), Darken(col, 0.1f)));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            for (int row = 0; row < 4; ++row) {
                for (int i = 0; i < 5; ++i) {
                    // Odd rows shift by half a step so the seeds are staggered. All four rows have
                    // five seeds although the berry narrows, and Atop hides those that miss it.
                    const float x = 0.3f + 0.1f * static_cast<float>(i) + ((row % 2) ? 0.05f : 0.0f);
                    const float y = 0.4f + 0.1f * static_cast<float>(row);
                    canvas.FillEllipse(f(x, y), {f(0.014f), f(0.022f)}, Rgb(0xFFE27A));
                }
            }
            canvas.Restore();
            // The leaves come after Restore because they must stick out over the berry's edge,
            // which Atop would prevent.
            const auto leaves = StarPoints(f(0.5f, 0.27f), f(0.2f), f(0.07f), 5, kPi / 2.0f);
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, leaves) - f(0.015f); }, Rgb(0x3DBE5A));
            canvas.Line(f(0.5f, 0.24f), f(0.52f, 0.1f), f(0.04f), Rgb(0x2E8B3E));
            DrawGloss(canvas, f(0.46f, 0.5f), f(0.22f), 0.5f);
            break;
        }
        case 3: {  // orange
            const Color col = Rgb(0xFF9F1C);
            canvas.FillCircle(c, f(0.34f),
                              Paint::Radial(c + Vec2{-f(0.1f), -f(0.1f)}, f(0.45f), Lighten(col, 0.35f),
                                            Darken(col, 0.1f)));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            // Painting the same circle again with a mostly transparent dot pattern adds the pores
            // without changing the shading below.
            canvas.FillCircle(c, f(0.34f),
                              Paint::Dots(palette::kTransparent, WithAlpha(Darken(col, 0.2f), 0.35f), f(0.07f),
                                          f(0.012f)));
            canvas.Restore();
            canvas.FillCircle(c + Vec2{0, -f(0.3f)}, f(0.03f), stem);
            DrawLeaf(canvas, c + Vec2{f(0.02f), -f(0.31f)}, f(0.2f), -0.35f);
            DrawGloss(canvas, c, f(0.32f), 0.5f);
            break;
        }
        case 4: {  // grapes
            const Color col = Rgb(0x9B5DE5);
            canvas.Line(f(0.5f, 0.26f), f(0.55f, 0.1f), f(0.04f), stem);
            DrawLeaf(canvas, f(0.54f, 0.16f), f(0.22f), -0.25f);
            // Listed from the top of the bunch to its tip, so that lower grapes overlap the ones
            // above them.
            const std::array<Vec2, 9> berries = {f(0.3f, 0.33f),  f(0.5f, 0.32f),  f(0.7f, 0.33f),
                                                 f(0.36f, 0.48f), f(0.64f, 0.48f), f(0.5f, 0.47f),
                                                 f(0.42f, 0.62f), f(0.58f, 0.62f), f(0.5f, 0.76f)};
            for (const Vec2& b : berries) {
                canvas.FillCircle(b, f(0.1f),
                                  Paint::Radial(b + Vec2{-f(0.03f), -f(0.03f)}, f(0.13f), Lighten(col, 0.4f),
                                                Darken(col, 0.1f)));
                canvas.FillCircle(b + Vec2{-f(0.035f), -f(0.035f)}, f(0.022f), WithAlpha(palette::kWhite, 0.8f));
            }
            break;
        }
        case 5: {  // banana
            const Color col = Rgb(0xFFD93D);
            // A thick crescent: the band between two offset circles, tapering to both tips.
            auto banana = [&](Vec2 p) {
                const float outer = sdf::Circle(p, f(0.5f, 0.2f), f(0.52f));
                const float inner = sdf::Circle(p, f(0.5f, 0.02f), f(0.5f));
                // Keeps what is inside the outer circle, outside the inner one and between the two
                // x limits. On the middle line the outer circle ends at 0.72 and the inner at
                // 0.52, so the fruit is 0.2 thick there before the fill adds 0.02 on both sides.
                return std::max({outer, -inner, p.x - f(0.86f), f(0.14f) - p.x});
            };
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return banana(p) - f(0.02f); },
                Paint::Linear(f(0, 0.5f), f(0, 0.75f), Lighten(col, 0.35f), Darken(col, 0.12f)));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            canvas.StrokeArc(f(0.5f, 0.14f), f(0.5f), kPi * 0.3f, kPi * 0.7f, f(0.025f),
                             WithAlpha(Darken(col, 0.3f), 0.5f));
            canvas.StrokeArc(f(0.5f, 0.1f), f(0.5f), kPi * 0.35f, kPi * 0.62f, f(0.03f),
                             WithAlpha(palette::kWhite, 0.55f));
            // The dark tip is a circle centred on the fruit's left limit; Atop leaves only the
            // part that lies on the banana.
            canvas.FillCircle(f(0.14f, 0.44f), f(0.04f), Rgb(0x5B3A1A));
            canvas.Restore();
            // The stem at the right end.
            canvas.Line(f(0.84f, 0.44f), f(0.92f, 0.34f), f(0.06f), Rgb(0x8A6A2A));
            canvas.FillCircle(f(0.92f, 0.34f), f(0.03f), Rgb(0x5B3A1A));
            break;
        }
        case 6: {  // watermelon slice
            const Vec2 wc = f(0.5f, 0.32f);
            // A half disc below the level line through wc. Rind, pith and flesh are this one shape
            // with radius 0.42, 0.36 and 0.32, painted from large to small, so the rind stays
            // visible for 0.06 and the pith for 0.04.
            auto slice = [&](Vec2 p, float r) { return std::max(sdf::Circle(p, wc, r), wc.y - p.y); };
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return slice(p, f(0.42f)); }, Rgb(0x2EA44F));
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return slice(p, f(0.36f)); }, Rgb(0xE9FFD9));
            canvas.FillSdf(
                Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return slice(p, f(0.32f)); },
                Paint::Radial(wc, f(0.32f), Rgb(0xFF6B81), Rgb(0xFF3B5C)));
            for (const Vec2& s : {f(0.36f, 0.44f), f(0.5f, 0.5f), f(0.64f, 0.44f), f(0.44f, 0.58f), f(0.57f, 0.59f)}) {
                canvas.FillEllipse(s, {f(0.018f), f(0.03f)}, Rgb(0x2B1B2E));
            }
            canvas.FillRect(Rect{f(0.1f), f(0.32f), f(0.9f), f(0.35f)}, WithAlpha(palette::kWhite, 0.35f));
            break;
        }
        case 7: {  // pear
            const Color col = Rgb(0xB8E05A);
            // The two circles overlap, and the wide blend of 0.14 fills the corners between them
            // to form the pear's neck.
            auto pear = [&](Vec2 p) {
                return sdf::SmoothUnion(sdf::Circle(p, f(0.5f, 0.62f), f(0.27f)),
                                        sdf::Circle(p, f(0.5f, 0.34f), f(0.15f)), f(0.14f));
            };
            canvas.Line(f(0.5f, 0.22f), f(0.46f, 0.08f), f(0.045f), stem);
            DrawLeaf(canvas, f(0.48f, 0.16f), f(0.2f), -0.4f);
            canvas.FillSdf(Rect{0, 0, f(1), f(1)}, pear,
                           Paint::Radial(f(0.42f, 0.46f), f(0.5f), Lighten(col, 0.35f), Darken(col, 0.12f)));
            DrawGloss(canvas, f(0.48f, 0.6f), f(0.24f), 0.45f);
            break;
        }
        default: {  // lemon
            const Color col = Rgb(0xFFE45C);
            canvas.Save();
            canvas.Translate(c.x, c.y);
            canvas.Rotate(-0.35f);
            // Worked out around the origin because the canvas is moved to the centre and turned.
            // The tips sit at 0.32, just past the ellipse's end at 0.3, and the blend draws them
            // out into points.
            auto lemon = [&](Vec2 p) {
                const float body = sdf::Ellipse(p, {0, 0}, {f(0.3f), f(0.23f)});
                const float tips =
                    std::min(sdf::Circle(p, {-f(0.32f), 0}, f(0.05f)), sdf::Circle(p, {f(0.32f), 0}, f(0.05f)));
                return sdf::SmoothUnion(body, tips, f(0.07f));
            };
            canvas.FillSdf(Rect{-f(0.45f), -f(0.3f), f(0.45f), f(0.3f)}, lemon,
                           Paint::Radial({-f(0.08f), -f(0.08f)}, f(0.4f), Lighten(col, 0.35f), Darken(col, 0.1f)));
            // The leaf and gloss below use picture coordinates, so the lemon's own transform has
            // to end first.
            canvas.Restore();
            DrawLeaf(canvas, c + Vec2{f(0.18f), -f(0.22f)}, f(0.2f), -1.0f);
            DrawGloss(canvas, c, f(0.24f), 0.5f);
            break;
        }
    }
}

}  // namespace

// Returns a picture even for bad input: a piece out of range is clamped and an unknown set is
// drawn as orbs, both with a warning.
engine::Image Food(FoodSet set, int piece, int size) {
    // The result replaces `size` before anything else reads it, so the image, the Frame and the
    // outline width agree.
    size = CheckSize(size, 8, __func__);
    if (piece < 0 || piece >= kFoodPiecesPerSet) {
        engine::Log::Warning("art: food piece " + std::to_string(piece) + " is outside 0.." +
                             std::to_string(kFoodPiecesPerSet - 1) + "; clamping");
        // Clamping has to come before the switch, because the orb cases use `piece` as an array
        // index without another test.
        piece = std::clamp(piece, 0, kFoodPiecesPerSet - 1);
    }
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    switch (set) {
        // Orbs return here and skip the outline below; a hard dark edge would spoil their soft
        // halo.
        case FoodSet::Orbs: DrawOrb(canvas, f, kOrbColors[static_cast<std::size_t>(piece)]); return img;
        case FoodSet::Candies: DrawCandy(canvas, f, piece); break;
        case FoodSet::Fruits: DrawFruit(canvas, f, piece); break;
        default:
            engine::Log::Warning("art: unknown food set " + std::to_string(static_cast<int>(set)) + "; drawing orbs");
            DrawOrb(canvas, f, kOrbColors[static_cast<std::size_t>(piece)]);
            return img;
    }
    // The outline is 3.5 percent of the size but at least one pixel: 2.24 at size 64, and 1
    // instead of 0.56 at size 16.
    AddOutline(img, std::max(1.0f, static_cast<float>(size) * 0.035f), Rgb(0x2A1F45));
    return img;
}

// Stacks discs from back to front. The coin needs no AddOutline, because its outline is a dark
// disc that shows around a smaller one: at size 64 the radii are 28.16 and 25.92.
engine::Image Coin(int size) {
    size = CheckSize(size, 8, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Vec2 c = f(0.5f, 0.5f);
    const float ow = std::max(1.0f, f(0.035f));
    canvas.FillCircle(c + Vec2{0, f(0.035f)}, f(0.44f), palette::kGoldDark);  // the coin's edge, seen slightly from above
    canvas.FillCircle(c, f(0.44f), OutlineOf(palette::kGold));
    canvas.FillCircle(c, f(0.44f) - ow, Paint::Radial(f(0.38f, 0.34f), f(0.55f), palette::kGoldLight, palette::kGold));
    // A dark ring with a light one slightly lower reads as a groove pressed into the metal.
    canvas.StrokeCircle(c, f(0.31f), f(0.035f), WithAlpha(palette::kGoldDark, 0.75f));
    canvas.StrokeCircle(c + Vec2{0, f(0.012f)}, f(0.31f), f(0.02f), WithAlpha(palette::kGoldLight, 0.7f));
    // The dark star is larger and the light one sits a little higher, so the dark rim left below
    // makes the star look raised.
    const auto star = StarPoints(c, f(0.2f), f(0.09f), 5);
    canvas.FillSdf(
        Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, star) - f(0.015f); }, palette::kGoldDark);
    const auto starHi = StarPoints(c + Vec2{0, -f(0.012f)}, f(0.18f), f(0.08f), 5);
    canvas.FillSdf(
        Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, starHi) - f(0.01f); },
        Lighten(palette::kGold, 0.5f));
    DrawGloss(canvas, c, f(0.4f), 0.55f);
    return img;
}

// Paints from back to front: lid and coins, then the box that hides the coins' lower parts, then
// the fittings. The outline follows once the silhouette is complete, and the shadow comes last so
// that it is made from everything drawn.
engine::Image Chest(bool open, int size) {
    size = CheckSize(size, 16, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Color wood = Rgb(0xC77A3A);
    const Color woodDark = Rgb(0x8E4A1F);
    const Color inside = Rgb(0x4A2410);
    // The gradient is tied to the picture, not to a single fitting, so fittings higher up are
    // lighter and the gold looks lit from one side throughout.
    const Paint gold = Paint::Linear(f(0, 0.2f), f(0, 0.85f), palette::kGoldLight, palette::kGoldDark);

    if (open) {
        // Light spilling out of the open chest.
        canvas.FillCircle(f(0.5f, 0.42f), f(0.45f),
                          Paint::Radial(f(0.5f, 0.42f), f(0.45f), WithAlpha(palette::kGoldLight, 0.8f),
                                        WithAlpha(palette::kGold, 0.0f)));
        // The lid, tipped back: we see its inside.
        const std::vector<Vec2> lid = {f(0.16f, 0.42f), f(0.2f, 0.14f), f(0.8f, 0.14f), f(0.84f, 0.42f)};
        // The lid narrows towards the top and darkens to the inside colour at the bottom, which
        // suggests that it leans back.
        canvas.FillSdf(
            Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, lid) - f(0.02f); },
            Paint::Linear(f(0, 0.14f), f(0, 0.42f), Darken(wood, 0.3f), inside));
        canvas.FillRect(Rect{f(0.18f), f(0.12f), f(0.82f), f(0.18f)}, gold);
        // Coins heaped above the rim.
        const std::array<Vec2, 6> coins = {f(0.3f, 0.45f),  f(0.42f, 0.41f), f(0.55f, 0.4f),
                                           f(0.68f, 0.45f), f(0.48f, 0.46f), f(0.62f, 0.47f)};
        // Coins reach down past y = 0.48, where the box begins. The box is painted afterwards, so
        // they seem to lie inside it.
        for (const Vec2& cc : coins) {
            canvas.FillEllipse(cc, {f(0.08f), f(0.06f)}, OutlineOf(palette::kGold));
            canvas.FillEllipse(cc, {f(0.065f), f(0.047f)},
                               Paint::Radial(cc - Vec2{f(0.02f), f(0.02f)}, f(0.08f), palette::kGoldLight,
                                             palette::kGold));
        }
    } else {
        canvas.FillSdf(
            Rect{0, 0, f(1), f(1)},
            [&](Vec2 p) {
                return sdf::RoundedBox(p, f(0.5f, 0.37f), {f(0.37f), f(0.14f)}, f(0.13f));
            },
            Paint::Linear(f(0, 0.22f), f(0, 0.5f), Lighten(wood, 0.15f), wood));
        canvas.Line(f(0.16f, 0.32f), f(0.84f, 0.32f), f(0.015f), WithAlpha(woodDark, 0.5f));
    }
    // The body.
    canvas.FillSdf(
        Rect{0, 0, f(1), f(1)},
        [&](Vec2 p) {
            return sdf::RoundedBox(p, f(0.5f, 0.66f), {f(0.36f), f(0.18f)}, f(0.04f));
        },
        Paint::Linear(f(0, 0.48f), f(0, 0.84f), wood, woodDark));
    // Atop keeps the plank lines on pixels that are already painted, so they cannot widen the box.
    canvas.Save();
    canvas.SetBlend(Blend::Atop);
    for (float y : {0.6f, 0.72f})
        canvas.Line(f(0.14f, y), f(0.86f, y), f(0.012f), WithAlpha(Darken(woodDark, 0.3f), 0.5f));
    canvas.Restore();
    if (open) canvas.FillRect(Rect{f(0.14f), f(0.48f), f(0.86f), f(0.52f)}, Darken(woodDark, 0.2f));
    // Gold fittings.
    canvas.FillRoundedRect(Rect{f(0.12f), open ? f(0.46f) : f(0.45f), f(0.88f), f(0.52f)}, f(0.02f), gold);
    for (float x : {0.25f, 0.75f}) {
        // On a closed chest the straps start at 0.24 and run over the lid; on an open one they
        // start at the rim, because the lid is tipped back.
        canvas.FillRect(Rect{f(x - 0.035f), open ? f(0.46f) : f(0.24f), f(x + 0.035f), f(0.84f)}, gold);
        for (float y : {0.58f, 0.76f}) canvas.FillCircle(f(x, y), f(0.012f), palette::kGoldDark);
    }
    const Rect plate = Rect::FromCentre(f(0.5f, 0.56f), f(0.075f), f(0.09f));
    canvas.FillRoundedRect(plate, f(0.03f), gold);
    canvas.FillCircle(f(0.5f, 0.545f), f(0.022f), Rgb(0x3B1E0E));
    // This shape widens downwards from the circle above, and together they make the keyhole.
    canvas.FillPolygon(std::vector<Vec2>{f(0.49f, 0.55f), f(0.51f, 0.55f), f(0.52f, 0.6f), f(0.48f, 0.6f)},
                       Rgb(0x3B1E0E));
    AddOutline(img, std::max(1.0f, f(0.022f)), Rgb(0x3B1E0E));
    if (open) {
        // The sparkles are drawn on the same image after AddOutline, so they get no dark edge of
        // their own.
        Canvas sparkles(img);
        Sparkle(sparkles, f(0.22f, 0.24f), f(0.06f));
        Sparkle(sparkles, f(0.8f, 0.3f), f(0.045f));
        Sparkle(sparkles, f(0.6f, 0.08f), f(0.04f), palette::kGoldLight);
    }
    // The division is on integers, so below size 40 it gives 0 and the floor of 1 still blurs the
    // shadow. Size 128 gives 3.
    AddDropShadow(img, 0.0f, f(0.03f), std::max(1, size / 40));
    return img;
}

// The key is designed lying flat around the origin, with the ring on the left, and the canvas
// turns it by an eighth of a turn. Restore matters only for the canvas, since the pixels are
// already in place.
engine::Image Key(int size) {
    size = CheckSize(size, 8, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    canvas.Save();
    canvas.Translate(f(0.5f), f(0.5f));
    canvas.Rotate(-kPi / 4.0f);
    auto key = [&](Vec2 p) {
        // The ring is a circle of 0.17 with a hole of 0.07 cut out.
        const float bow = std::max(sdf::Circle(p, {-f(0.24f), 0}, f(0.17f)), -sdf::Circle(p, {-f(0.24f), 0}, f(0.07f)));
        const float shaft = sdf::RoundedBox(p, {f(0.08f), 0}, {f(0.22f), f(0.045f)}, f(0.02f));
        const float t1 = sdf::RoundedBox(p, {f(0.22f), f(0.07f)}, {f(0.03f), f(0.06f)}, f(0.01f));
        const float t2 = sdf::RoundedBox(p, {f(0.12f), f(0.06f)}, {f(0.025f), f(0.045f)}, f(0.01f));
        // The minimum joins the ring, shaft and two teeth into a single shape, so the outline runs
        // around the whole key and not around the separate parts.
        return std::min({bow, shaft, t1, t2});
    };
    // The box must hold the whole key, which spans -0.41 to 0.30 in x and -0.17 to 0.17 in y, and
    // it leaves a margin for the outline.
    canvas.FillSdfOutlined(Rect{-f(0.45f), -f(0.2f), f(0.35f), f(0.2f)}, key,
                           Paint::Linear({0, -f(0.17f)}, {0, f(0.17f)}, palette::kGoldLight, palette::kGoldDark),
                           OutlineOf(palette::kGold), std::max(1.0f, f(0.03f)));
    canvas.Line({-f(0.3f), -f(0.1f)}, {-f(0.17f), -f(0.13f)}, f(0.03f), WithAlpha(palette::kWhite, 0.7f));
    canvas.Line({-f(0.1f), -f(0.02f)}, {f(0.24f), -f(0.02f)}, f(0.02f), WithAlpha(palette::kWhite, 0.6f));
    canvas.Restore();
    return img;
}

// Fills the outlined silhouette first and then covers it with six flat facets. Neighbouring facets
// share their corner points exactly, such as (0.32, 0.42) and (0.5, 0.86), so moving one corner
// means moving it in each facet that uses it. Facets on the left are lighter than their partners
// on the right, which gives the light its direction.
engine::Image Gem(int size) {
    size = CheckSize(size, 8, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Color gem = palette::kGem;
    const std::vector<Vec2> outline = {f(0.3f, 0.22f), f(0.7f, 0.22f), f(0.88f, 0.42f), f(0.5f, 0.86f), f(0.12f, 0.42f)};
    canvas.FillSdfOutlined(
        Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, outline) - f(0.01f); }, gem, OutlineOf(gem),
        std::max(1.0f, f(0.03f)));
    canvas.FillPolygon(std::vector<Vec2>{f(0.38f, 0.22f), f(0.62f, 0.22f), f(0.68f, 0.42f), f(0.32f, 0.42f)},
                       Lighten(gem, 0.45f));
    canvas.FillPolygon(std::vector<Vec2>{f(0.12f, 0.42f), f(0.32f, 0.42f), f(0.5f, 0.86f)}, Darken(gem, 0.1f));
    canvas.FillPolygon(std::vector<Vec2>{f(0.68f, 0.42f), f(0.88f, 0.42f), f(0.5f, 0.86f)}, Darken(gem, 0.3f));
    canvas.FillPolygon(std::vector<Vec2>{f(0.32f, 0.42f), f(0.68f, 0.42f), f(0.5f, 0.86f)}, Lighten(gem, 0.1f));
    canvas.FillPolygon(std::vector<Vec2>{f(0.3f, 0.22f), f(0.38f, 0.22f), f(0.32f, 0.42f), f(0.12f, 0.42f)},
                       Lighten(gem, 0.25f));
    canvas.FillPolygon(std::vector<Vec2>{f(0.62f, 0.22f), f(0.7f, 0.22f), f(0.88f, 0.42f), f(0.68f, 0.42f)},
                       Darken(gem, 0.05f));
    Sparkle(canvas, f(0.36f, 0.3f), f(0.07f));
    return img;
}

// The switch has no default, so compilers that check enum switches can report a kind that was
// added but not named. A value outside the enum falls through to the last return.
std::string_view PowerUpName(PowerUpKind kind) {
    switch (kind) {
        case PowerUpKind::Speed: return "speed";
        case PowerUpKind::Magnet: return "magnet";
        case PowerUpKind::Zoom: return "zoom";
        case PowerUpKind::Double: return "x2";
    }
    return "speed";
}

// Draws a coloured badge with a symbol on it. A kind outside the enum keeps the tangerine badge
// and gets no symbol, because neither switch has a case for it.
engine::Image PowerUp(PowerUpKind kind, int size) {
    size = CheckSize(size, 12, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Vec2 c = f(0.5f, 0.5f);
    Color badge = palette::kTangerine;
    switch (kind) {
        case PowerUpKind::Speed: badge = Rgb(0xFF8A1F); break;
        case PowerUpKind::Magnet: badge = Rgb(0x3A8BFF); break;
        case PowerUpKind::Zoom: badge = Rgb(0x1FC4A8); break;
        case PowerUpKind::Double: badge = Rgb(0xB35CFF); break;
    }
    const float ow = std::max(1.0f, f(0.035f));
    canvas.FillCircle(c, f(0.43f), OutlineOf(badge));
    // Made smaller by `ow`, so the darker disc below stays visible as the outline.
    canvas.FillCircle(c, f(0.43f) - ow,
                      Paint::Radial(f(0.4f, 0.35f), f(0.55f), Lighten(badge, 0.35f), Darken(badge, 0.1f)));
    canvas.StrokeCircle(c, f(0.34f), f(0.02f), WithAlpha(palette::kWhite, 0.35f));

    // The symbol, drawn twice: a darker copy a little lower as its shadow, then white.
    auto symbol = [&](const Paint& paint, Vec2 o) {
        switch (kind) {
            case PowerUpKind::Speed: {
                // Every corner adds the offset `o`, here and in the other symbols, so the shadow
                // has exactly the shape of the symbol above it.
                const std::vector<Vec2> bolt = {f(0.58f, 0.18f) + o, f(0.3f, 0.54f) + o, f(0.47f, 0.54f) + o,
                                                f(0.4f, 0.82f) + o,  f(0.7f, 0.44f) + o, f(0.53f, 0.44f) + o,
                                                f(0.62f, 0.18f) + o};
                canvas.FillSdf(
                    Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, bolt) - f(0.02f); }, paint);
                break;
            }
            case PowerUpKind::Magnet: {
                const Vec2 mc = f(0.5f, 0.47f) + o;
                auto magnet = [&](Vec2 p) {
                    // With y pointing down, the arc from 0 to pi is the lower half of a circle.
                    // Two capsules continue its ends upwards to make a horseshoe that opens at the
                    // top.
                    const float arc = sdf::Arc(p, mc, f(0.15f), 0.0f, kPi) - f(0.065f);
                    const float l = sdf::Capsule(p, mc + Vec2{-f(0.15f), 0}, mc + Vec2{-f(0.15f), -f(0.18f)}, f(0.065f));
                    const float r = sdf::Capsule(p, mc + Vec2{f(0.15f), 0}, mc + Vec2{f(0.15f), -f(0.18f)}, f(0.065f));
                    return std::max(std::min({arc, l, r}), mc.y - f(0.24f) - p.y);
                };
                // The shadow copy is translucent and moved down, so it takes this branch and fills
                // the whole magnet in one colour. The white copy goes to the other branch, where
                // the magnet is red and only the tips get the paint.
                if (!paint.IsSolid() || paint.SolidColor().a < 1.0f || o.y > 0.0f) {
                    canvas.FillSdf(Rect{0, 0, f(1), f(1)}, magnet, paint);
                } else {
                    canvas.FillSdf(Rect{0, 0, f(1), f(1)}, magnet, Rgb(0xFF4D5E));
                    // The second term keeps what lies more than 0.12 above mc, which leaves just
                    // the ends of the two legs.
                    canvas.FillSdf(
                        Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return std::max(magnet(p), p.y - (mc.y - f(0.12f))); },
                        paint);
                }
                break;
            }
            case PowerUpKind::Zoom: {
                const Vec2 lc = f(0.45f, 0.45f) + o;
                canvas.FillCircle(lc, f(0.14f), WithAlpha(palette::kWhite, 0.25f));
                canvas.StrokeCircle(lc, f(0.15f), f(0.065f), paint);
                // The handle starts 0.17 from the lens centre along the diagonal, within the rim's
                // thickness, so no gap shows between them.
                canvas.Line(lc + Vec2{f(0.12f), f(0.12f)}, lc + Vec2{f(0.25f), f(0.25f)}, f(0.09f), paint);
                break;
            }
            case PowerUpKind::Double: {
                const float w = f(0.065f);
                // Two crossing strokes make the x; the digit after it is a single polyline with
                // the same thickness, so both look like one typeface.
                canvas.Line(f(0.24f, 0.43f) + o, f(0.38f, 0.6f) + o, w, paint);
                canvas.Line(f(0.38f, 0.43f) + o, f(0.24f, 0.6f) + o, w, paint);
                std::vector<Vec2> two;
                // Eleven points run from just above the left side over the top to the lower right
                // of a small circle. The two extra points then add the slanted stroke down to the
                // left and the flat foot of the 2.
                const Vec2 ac = f(0.6f, 0.4f) + o;
                for (int i = 0; i <= 10; ++i)
                    two.push_back(Polar(ac, f(0.1f), kPi * (1.05f + 1.2f * static_cast<float>(i) / 10.0f)));
                two.push_back(f(0.5f, 0.62f) + o);
                two.push_back(f(0.72f, 0.62f) + o);
                canvas.Polyline(two, w, paint);
                break;
            }
        }
    };
    symbol(WithAlpha(Darken(badge, 0.55f), 0.6f), {0, f(0.035f)});
    symbol(palette::kWhite, {0, 0});
    // The gloss comes after the symbol so that it lies over both, as if the badge were covered in
    // glass.
    DrawGloss(canvas, c, f(0.4f), 0.4f);
    return img;
}

// A bubble with a clear centre, so that what is under it stays visible. The shapes end at about
// 0.43 of the size, which leaves free pixels near the border for the glow.
engine::Image ShieldRing(int size) {
    size = CheckSize(size, 16, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Vec2 c = f(0.5f, 0.5f);
    const Color cyan = Rgb(0x5CF2FF);
    canvas.FillCircle(
        c, f(0.42f),
        Paint::Radial(c, f(0.42f),
                      {{0.0f, WithAlpha(cyan, 0.0f)}, {0.6f, WithAlpha(cyan, 0.06f)}, {1.0f, WithAlpha(cyan, 0.4f)}}));
    canvas.Save();
    canvas.SetBlend(Blend::Atop);
    // A faint honeycomb on the bubble.
    for (int row = -4; row <= 4; ++row) {
        for (int col = -4; col <= 4; ++col) {
            // Odd rows move half a step sideways to form a honeycomb, and `row & 1` is 1 for
            // negative odd rows as well. Columns reach past the bubble; Atop keeps the bubble's
            // own alpha, so hexagons vanish outside it and fade towards the clear centre.
            const Vec2 hc = c + Vec2{f(0.11f) * (static_cast<float>(col) + ((row & 1) ? 0.5f : 0.0f)),
                                     f(0.095f) * static_cast<float>(row)};
            const auto hex = RegularPolygon(hc, f(0.055f), 6, kPi / 6.0f);
            canvas.StrokePolygon(hex, f(0.008f), WithAlpha(palette::kWhite, 0.25f));
        }
    }
    canvas.Restore();
    canvas.StrokeCircle(c, f(0.41f), f(0.035f), WithAlpha(Lighten(cyan, 0.5f), 0.95f));
    canvas.StrokeArc(c, f(0.36f), kPi * 1.1f, kPi * 1.45f, f(0.03f), WithAlpha(palette::kWhite, 0.8f));
    AddGlow(img, std::max(1, size / 28), cyan, 1.2f);
    return img;
}

// Built like the shield, with a clear middle and light at the rim, but with sparkles set around
// the ring.
engine::Image InvincibleAura(int size) {
    size = CheckSize(size, 16, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Vec2 c = f(0.5f, 0.5f);
    const Color gold = Rgb(0xFFD34D);
    const Color warm = Rgb(0xFF9F1C);
    // A warm light that thickens toward the rim.
    canvas.FillCircle(
        c, f(0.42f),
        Paint::Radial(c, f(0.42f),
                      {{0.0f, WithAlpha(gold, 0.0f)}, {0.65f, WithAlpha(gold, 0.08f)}, {1.0f, WithAlpha(warm, 0.45f)}}));
    // A wide warm stroke with a lighter one of half the width on the same radius looks like a
    // glowing tube.
    canvas.StrokeCircle(c, f(0.405f), f(0.045f), WithAlpha(warm, 0.9f));
    canvas.StrokeCircle(c, f(0.405f), f(0.022f), WithAlpha(Lighten(gold, 0.55f), 1.0f));
    // Sparkles round the ring, big and small in turn.
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees with a start of 22.5, so no sparkle sits exactly at the top, bottom
        // or sides.
        const float a = static_cast<float>(i) * kPi / 4.0f + kPi / 8.0f;
        const Vec2 p = Polar(c, f(0.405f), a);
        // The large ones reach 0.405 + 0.075 = 0.48 from the centre, still inside the picture's
        // edge at 0.5.
        const float r = f(i % 2 == 0 ? 0.075f : 0.045f);
        // The corners are written out along the x and y axes, so the stars stand upright wherever
        // they sit on the ring. The inner corners at 0.22r make the points narrow.
        const std::array<Vec2, 8> star{p + Vec2{0, -r}, p + Vec2{r * 0.22f, -r * 0.22f},
                                       p + Vec2{r, 0},  p + Vec2{r * 0.22f, r * 0.22f},
                                       p + Vec2{0, r},  p + Vec2{-r * 0.22f, r * 0.22f},
                                       p + Vec2{-r, 0}, p + Vec2{-r * 0.22f, -r * 0.22f}};
        canvas.FillPolygon(star, palette::kWhite);
        canvas.FillCircle(p, r * 0.22f, Lighten(gold, 0.3f));
    }
    canvas.StrokeArc(c, f(0.35f), kPi * 1.1f, kPi * 1.45f, f(0.028f), WithAlpha(palette::kWhite, 0.75f));
    AddGlow(img, std::max(1, size / 28), gold, 1.3f);
    return img;
}

// Variants 0 to 2 are stones and the later ones are crystals; both branches share the size check,
// the random source and the drop shadow. The clamp also protects the colour arrays, which hold
// three entries for each group.
engine::Image Obstacle(int variant, int size) {
    size = CheckSize(size, 16, __func__);
    if (variant < 0 || variant >= kObstacleCount) {
        engine::Log::Warning("art: obstacle variant " + std::to_string(variant) + " is outside 0.." +
                             std::to_string(kObstacleCount - 1) + "; clamping");
        variant = std::clamp(variant, 0, kObstacleCount - 1);
    }
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    // The seed depends only on the variant, so a variant keeps its shape from call to call and at
    // different sizes. Adding or removing a random draw changes everything drawn from the numbers
    // after it.
    Rng rng(static_cast<std::uint64_t>(variant) * 7919u + 1u);
    if (variant < 3) {
        const std::array<Color, 3> stones = {Rgb(0x7D8BB5), Rgb(0xA8958A), Rgb(0x8A9CB0)};
        const Color stone = stones[static_cast<std::size_t>(variant)];
        const Color ink = OutlineOf(stone);
        // The stones have 7, 8 and 9 corners.
        const int n = 7 + variant;
        std::vector<Vec2> pts;
        for (int i = 0; i < n; ++i) {
            // A corner moves at most a fifth of a step either way, so neighbours stay at least 0.6
            // of a step apart. Their order around the centre therefore holds and the outline
            // cannot cross itself.
            const float a = kTau * (static_cast<float>(i) + rng.Range(-0.2f, 0.2f)) / static_cast<float>(n);
            const float r = f(0.34f) * rng.Range(0.82f, 1.05f);
            // The height is squeezed to 85 percent so the stone looks settled on the ground.
            pts.push_back(f(0.5f, 0.52f) + Vec2{std::cos(a) * r, std::sin(a) * r * 0.85f});
        }
        canvas.FillSdf(
            Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, pts) - f(0.04f); },
            Paint::Linear(f(0.25f, 0.2f), f(0.75f, 0.85f), Lighten(stone, 0.3f), Darken(stone, 0.2f)));
        canvas.Save();
        canvas.SetBlend(Blend::Atop);
        // Facets: a flat top plane and a shaded lower side.
        const Vec2 top = f(0.45f, 0.42f);
        std::vector<Vec2> face;
        // The top plane is the outline shrunk to 55 percent towards `top`. It keeps the same
        // number and order of corners, which is what lets the ridge lines below join face[i] to
        // pts[i].
        for (int i = 0; i < n; ++i) face.push_back(top + (pts[static_cast<std::size_t>(i)] - top) * 0.55f);
        canvas.FillSdf(
            Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, face) - f(0.02f); },
            WithAlpha(Lighten(stone, 0.35f), 0.6f));
        for (int i = 0; i < n; i += 2) {
            canvas.Line(face[static_cast<std::size_t>(i)], pts[static_cast<std::size_t>(i)], f(0.012f),
                        WithAlpha(Darken(stone, 0.3f), 0.35f));
        }
        // The crack takes three random steps, all to the right and down, so it cannot double back.
        // Atop ends it at the stone's edge.
        std::vector<Vec2> crack = {f(0.62f, 0.5f)};
        for (int i = 0; i < 3; ++i)
            crack.push_back(crack.back() + Vec2{f(rng.Range(0.03f, 0.07f)), f(rng.Range(0.02f, 0.08f))});
        canvas.Polyline(crack, f(0.018f), WithAlpha(Darken(stone, 0.45f), 0.7f));
        if (variant == 2) {
            // Moss on the top.
            canvas.FillEllipse(f(0.38f, 0.36f), {f(0.16f), f(0.08f)}, WithAlpha(Rgb(0x6CCB5F), 0.85f));
            canvas.FillEllipse(f(0.5f, 0.34f), {f(0.1f), f(0.06f)}, WithAlpha(Rgb(0x8BE07A), 0.85f));
        }
        canvas.Restore();
        AddOutline(img, std::max(1.0f, f(0.025f)), ink);
    } else {
        const std::array<Color, 3> crystals = {Rgb(0xB07CFF), Rgb(0x4FE3FF), Rgb(0xFF7AC8)};
        const Color cr = crystals[static_cast<std::size_t>(variant - 3)];
        const Vec2 base = f(0.5f, 0.8f);
        struct Shard {
            float angle, length, width, dx;
        };
        // Angle, length, width and sideways shift of the shards, the last three as fractions of
        // the picture.
        std::vector<Shard> shards = {{-0.55f, 0.38f, 0.075f, -0.12f},
                                     {0.5f, 0.34f, 0.07f, 0.13f},
                                     {0.0f, 0.6f, 0.1f, 0.0f},
                                     {-0.2f, 0.42f, 0.07f, -0.05f},
                                     {0.25f, 0.46f, 0.075f, 0.06f}};
        // Taken by reference so the small changes stay in the list. This runs before the swap
        // below, so the random numbers go to the shards in the order of the table.
        for (Shard& s : shards) {
            s.angle += rng.Range(-0.08f, 0.08f);
            s.length *= rng.Range(0.92f, 1.05f);
        }
        // Back shards first, the tall middle one last so it sits in front.
        std::swap(shards[2], shards[4]);
        for (const Shard& s : shards) {
            canvas.Save();
            // Moves the origin to the shard's foot, so it turns around the point where it stands.
            // Up is negative y, and the tip lies at -L.
            canvas.Translate(base.x + f(s.dx), base.y);
            canvas.Rotate(s.angle);
            const float w = f(s.width), L = f(s.length);
            // The shard is split along its middle into a light left half and a dark right half,
            // and the edge where they meet reads as a ridge. The shoulders sit `w` below the tip,
            // so the top slopes at 45 degrees.
            const std::vector<Vec2> left = {{-w, 0}, {-w, -L + w}, {0, -L}, {0, 0}};
            const std::vector<Vec2> right = {{0, 0}, {0, -L}, {w, -L + w}, {w, 0}};
            canvas.FillPolygon(left, Paint::Linear({0, -L}, {0, 0}, Lighten(cr, 0.45f), cr));
            canvas.FillPolygon(right, Paint::Linear({0, -L}, {0, 0}, cr, Darken(cr, 0.3f)));
            canvas.Line({-w * 0.5f, -L * 0.15f}, {-w * 0.5f, -L + w * 1.5f}, std::max(1.0f, w * 0.25f),
                        WithAlpha(palette::kWhite, 0.55f));
            canvas.Restore();
        }
        // The ground ellipses come after the shards to cover their feet, where the separate bases
        // would show.
        canvas.FillEllipse(base + Vec2{0, -f(0.01f)}, {f(0.24f), f(0.07f)}, Rgb(0x6B6F93));
        canvas.FillEllipse(base + Vec2{-f(0.03f), -f(0.03f)}, {f(0.16f), f(0.035f)}, Rgb(0x8A8FB8));
        AddOutline(img, std::max(1.0f, f(0.022f)), OutlineOf(cr));
        // The glow follows the outline so that it surrounds the finished silhouette, and the
        // sparkle comes after both so that it gets neither.
        AddGlow(img, std::max(1, size / 16), cr, 0.8f);
        Canvas sparkles(img);
        Sparkle(sparkles, f(0.58f, 0.24f), f(0.05f));
    }
    // Shared by both branches and done last, so the shadow also takes in the outline and, for
    // crystals, the glow.
    AddDropShadow(img, f(0.02f), f(0.04f), std::max(1, size / 36));
    return img;
}

// Writes a round white light pixel by pixel, strongest in the middle and gone at the edge. Halfway
// out t is 0.25, so alpha is 0.5625 * 0.75 = 0.42, stored as 108.
engine::Image Glow(int size) {
    size = CheckSize(size, 2, __func__);
    engine::Image img(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The added 0.5 measures from the pixel's centre, which keeps the light symmetric: at
            // size 4 the outer columns lie at -0.75 and 0.75.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // `t` is the squared distance, capped at 1 because (1 - t) squared would grow again
            // beyond the circle and light up the corners.
            const float t = std::min(1.0f, dx * dx + dy * dy);
            const float a = (1.0f - t) * (1.0f - t) * (1.0f - std::sqrt(t) * 0.5f);
            std::uint8_t* px = img.Pixel(x, y);
            // The colour stays white even where alpha is 0, so smoothing between pixels does not
            // mix in a dark fringe.
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return img;
}

}  // namespace content::art
