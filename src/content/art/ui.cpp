/*
 * Paints the interface pictures from code: a drawing function usually wraps a new Image in a
 * Canvas, lays shapes over one another from back to front and returns the picture, with no state
 * kept between calls. Sizes go through CheckSize before proportions are worked out from them. Icon
 * sends the plain white symbols to DrawGlyph and the coloured objects to ObjectIcon, and
 * IconButton lays an Icon over a RoundButton. PanelSlices and ButtonSlices repeat the padding and
 * corner arithmetic of Panel and Button, so each pair has to change together.
 */
#include "content/art/sizes.h"
#include "content/art/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/effects.h"
#include "content/art/items.h"

namespace content::art {
namespace {

// Scales shapes written in fractions of a square picture to pixels, so one set of numbers serves
// different sizes. At size 64, f(0.5, 0.25) gives the point (32, 16) and f(0.1) gives the length
// 6.4; two arguments make a point, one makes a length.
struct Frame {
    float s;
    Vec2 operator()(float x, float y) const { return {x * s, y * s}; }
    float operator()(float v) const { return v * s; }
};

// Margin left round a panel for its shadow: radius 28 gives 14, while radius 4 would give 2 and is
// raised to 3. Panel places its body with it and PanelSlices adds it to the insets, so both must
// keep calling it.
int ShadowPad(int radius) { return std::max(3, radius / 2); }

// Rotates p about c by -angle (to evaluate a shape that was rotated by +angle).
Vec2 Unrotate(Vec2 p, Vec2 c, float angle) {
    // Turning the sample point back is the same as turning the shape forward, and a rotation keeps
    // lengths, so a distance measured at the result still holds. With a quarter turn, a point one
    // unit along +y from c comes back one unit along +x.
    const float cs = std::cos(angle), sn = std::sin(angle);
    const Vec2 q = p - c;
    return c + Vec2{q.x * cs + q.y * sn, -q.x * sn + q.y * cs};
}

// Draws one flat symbol in the given paint. Shapes are signed distances, negative inside: min()
// joins two of them, Subtract() cuts one out of another, and taking a constant off a distance
// grows the shape by that much and rounds its corners.
void DrawGlyph(Canvas& canvas, IconKind kind, Frame f, const Paint& paint) {
    const Rect all{0, 0, f(1.0f), f(1.0f)};
    const float stroke = f(0.1f);
    switch (kind) {
        case IconKind::Play: {
            const std::vector<Vec2> tri = {f(0.37f, 0.27f), f(0.37f, 0.73f), f(0.75f, 0.5f)};
            canvas.FillSdf(
                all, [&](Vec2 p) { return sdf::Polygon(p, tri) - f(0.04f); }, paint);
            break;
        }
        case IconKind::Pause:
            canvas.FillRoundedRect(Rect{f(0.3f), f(0.26f), f(0.44f), f(0.74f)}, f(0.04f), paint);
            canvas.FillRoundedRect(Rect{f(0.56f), f(0.26f), f(0.7f), f(0.74f)}, f(0.04f), paint);
            break;
        case IconKind::Home: {
            const std::vector<Vec2> roof = {f(0.2f, 0.5f), f(0.5f, 0.22f), f(0.8f, 0.5f)};
            auto house = [&](Vec2 p) {
                const float r = sdf::Polygon(p, roof) - f(0.035f);
                const float body = sdf::RoundedBox(p, f(0.5f, 0.6f), {f(0.21f), f(0.17f)}, f(0.03f));
                const float door = sdf::RoundedBox(p, f(0.5f, 0.69f), {f(0.06f), f(0.1f)}, f(0.02f));
                return sdf::Subtract(std::min(r, body), door);
            };
            canvas.FillSdf(all, house, paint);
            break;
        }
        case IconKind::Retry: {
            const Vec2 c = f(0.5f, 0.52f);
            // The arc covers 1.7 pi, about 306 degrees, and leaves a 54 degree gap centred on the
            // top, since y points down. The arrowhead below is attached where the arc starts, so a
            // new radius or start angle has to be entered in both places.
            canvas.StrokeArc(c, f(0.22f), -kPi * 0.35f, kPi * 1.35f, stroke, paint);
            const Vec2 end = Polar(c, f(0.22f), -kPi * 0.35f);
            const std::vector<Vec2> head = {end + f(-0.05f, -0.16f), end + f(0.17f, -0.02f), end + f(-0.06f, 0.1f)};
            canvas.FillSdf(
                all, [&](Vec2 p) { return sdf::Polygon(p, head) - f(0.015f); }, paint);
            break;
        }
        case IconKind::Settings: {
            const Vec2 c = f(0.5f, 0.5f);
            auto gear = [&](Vec2 p) {
                float d = sdf::Circle(p, c, f(0.24f));
                for (int k = 0; k < 8; ++k) {
                    // One tooth is defined at the top, and the sample point is turned back in
                    // steps of 45 degrees to test it eight times. The tooth spans 0.20 to 0.34
                    // from the centre and the disc ends at 0.24, so they join without a gap.
                    const Vec2 q = Unrotate(p, c, kTau * static_cast<float>(k) / 8.0f);
                    d = std::min(d, sdf::RoundedBox(q, c + Vec2{0, -f(0.27f)}, {f(0.06f), f(0.07f)}, f(0.02f)));
                }
                return sdf::Subtract(d, sdf::Circle(p, c, f(0.1f)));
            };
            canvas.FillSdf(all, gear, paint);
            break;
        }
        case IconKind::Music: {
            auto note = [&](Vec2 p) {
                float d =
                    std::min(sdf::Ellipse(Unrotate(p, f(0.33f, 0.7f), -0.4f), f(0.33f, 0.7f), {f(0.1f), f(0.075f)}),
                             sdf::Ellipse(Unrotate(p, f(0.67f, 0.64f), -0.4f), f(0.67f, 0.64f), {f(0.1f), f(0.075f)}));
                d = std::min(d, sdf::RoundedBox(p, f(0.41f, 0.47f), {f(0.03f), f(0.23f)}, f(0.01f)));
                d = std::min(d, sdf::RoundedBox(p, f(0.75f, 0.41f), {f(0.03f), f(0.23f)}, f(0.01f)));
                // The beam's ends line up with the outer sides of the stems: 0.41 - 0.03 = 0.38 on
                // the left and 0.75 + 0.03 = 0.78 on the right. Moving a stem means moving the
                // beam too.
                const std::vector<Vec2> beam = {f(0.38f, 0.24f), f(0.78f, 0.17f), f(0.78f, 0.29f), f(0.38f, 0.36f)};
                return std::min(d, sdf::Polygon(p, beam));
            };
            canvas.FillSdf(all, note, paint);
            break;
        }
        case IconKind::Sound:
        case IconKind::Mute: {
            const std::vector<Vec2> speaker = {f(0.18f, 0.4f), f(0.32f, 0.4f), f(0.5f, 0.24f),
                                               f(0.5f, 0.76f), f(0.32f, 0.6f), f(0.18f, 0.6f)};
            canvas.FillSdf(
                all, [&](Vec2 p) { return sdf::Polygon(p, speaker) - f(0.03f); }, paint);
            if (kind == IconKind::Sound) {
                canvas.StrokeArc(f(0.5f, 0.5f), f(0.14f), -kPi * 0.3f, kPi * 0.3f, f(0.07f), paint);
                canvas.StrokeArc(f(0.5f, 0.5f), f(0.27f), -kPi * 0.3f, kPi * 0.3f, f(0.07f), paint);
            } else {
                canvas.Line(f(0.6f, 0.38f), f(0.82f, 0.62f), f(0.08f), paint);
                canvas.Line(f(0.6f, 0.62f), f(0.82f, 0.38f), f(0.08f), paint);
            }
            break;
        }
        case IconKind::Vibration: {
            canvas.StrokeRoundedRect(Rect{f(0.37f), f(0.22f), f(0.63f), f(0.78f)}, f(0.06f), f(0.07f), paint);
            canvas.FillRoundedRect(Rect{f(0.46f), f(0.66f), f(0.54f), f(0.7f)}, f(0.02f), paint);
            for (float side : {-1.0f, 1.0f}) {
                const float x = 0.5f + side * 0.22f;
                const std::vector<Vec2> zig = {f(x, 0.32f), f(x + side * 0.06f, 0.41f), f(x, 0.5f),
                                               f(x + side * 0.06f, 0.59f), f(x, 0.68f)};
                canvas.Polyline(zig, f(0.05f), paint);
            }
            break;
        }
        case IconKind::Close:
            canvas.Line(f(0.3f, 0.3f), f(0.7f, 0.7f), f(0.13f), paint);
            canvas.Line(f(0.3f, 0.7f), f(0.7f, 0.3f), f(0.13f), paint);
            break;
        case IconKind::Back: {
            auto arrow = [&](Vec2 p) {
                const float shaft = sdf::Capsule(p, f(0.32f, 0.5f), f(0.74f, 0.5f), f(0.055f));
                const std::vector<Vec2> head = {f(0.22f, 0.5f), f(0.5f, 0.25f), f(0.5f, 0.75f)};
                return std::min(shaft, sdf::Polygon(p, head) - f(0.03f));
            };
            canvas.FillSdf(all, arrow, paint);
            break;
        }
        case IconKind::Video: {
            canvas.FillRoundedRect(Rect{f(0.16f), f(0.32f), f(0.62f), f(0.68f)}, f(0.07f), paint);
            const std::vector<Vec2> lens = {f(0.6f, 0.5f), f(0.84f, 0.34f), f(0.84f, 0.66f)};
            canvas.FillSdf(
                all, [&](Vec2 p) { return sdf::Polygon(p, lens) - f(0.025f); }, paint);
            break;
        }
        case IconKind::Check: {
            const Vec2 pts[3] = {f(0.27f, 0.52f), f(0.43f, 0.68f), f(0.74f, 0.33f)};
            canvas.Polyline(pts, f(0.13f), paint);
            break;
        }
        case IconKind::Plus:
            canvas.Line(f(0.5f, 0.26f), f(0.5f, 0.74f), f(0.14f), paint);
            canvas.Line(f(0.26f, 0.5f), f(0.74f, 0.5f), f(0.14f), paint);
            break;
        default: break;
    }
}

// Draws the icons that have their own colours. Star, Gift, Trophy and Lock are painted here and
// leave the switch to receive the common dark outline at the end; Coin, Gem and Key return
// finished pictures at once and skip it. Icon has already checked the size.
engine::Image ObjectIcon(IconKind kind, int size) {
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Rect all{0, 0, f(1.0f), f(1.0f)};
    const float ow = std::max(1.0f, f(0.035f));
    switch (kind) {
        case IconKind::Star: {
            const auto pts = StarPoints(f(0.5f, 0.53f), f(0.42f), f(0.2f), 5);
            canvas.FillSdfOutlined(
                all, [&](Vec2 p) { return sdf::Polygon(p, pts) - f(0.035f); },
                Paint::Linear(f(0, 0.15f), f(0, 0.85f), palette::kGoldLight, palette::kGold), OutlineOf(palette::kGold),
                ow);
            const auto inner = StarPoints(f(0.5f, 0.53f), f(0.24f), f(0.11f), 5);
            canvas.FillSdf(
                all, [&](Vec2 p) { return sdf::Polygon(p, inner) - f(0.02f); }, WithAlpha(palette::kWhite, 0.3f));
            DrawGloss(canvas, f(0.5f, 0.5f), f(0.32f), 0.5f);
            break;
        }
        case IconKind::Gift: {
            const Color box = palette::kCherry;
            const Color ribbon = palette::kLemon;
            for (float side : {-1.0f, 1.0f}) {
                canvas.Save();
                const Vec2 at = f(0.5f + side * 0.12f, 0.25f);
                canvas.Translate(at.x, at.y);
                canvas.Rotate(side * 0.5f);
                canvas.FillSdfOutlined(
                    Rect::FromCentre({0, 0}, f(0.16f), f(0.12f)),
                    [&](Vec2 p) {
                        return sdf::Ellipse(p, {0, 0}, {f(0.13f), f(0.08f)});
                    },
                    ribbon, OutlineOf(ribbon), ow);
                canvas.Restore();
            }
            canvas.FillSdfOutlined(
                all,
                [&](Vec2 p) {
                    return sdf::RoundedBox(p, f(0.5f, 0.64f), {f(0.3f), f(0.22f)}, f(0.04f));
                },
                Paint::Linear(f(0, 0.42f), f(0, 0.86f), Lighten(box, 0.15f), Darken(box, 0.1f)), OutlineOf(box), ow);
            canvas.FillSdfOutlined(
                all,
                [&](Vec2 p) {
                    return sdf::RoundedBox(p, f(0.5f, 0.4f), {f(0.36f), f(0.08f)}, f(0.04f));
                },
                Lighten(box, 0.2f), OutlineOf(box), ow);
            canvas.FillRect(Rect{f(0.44f), f(0.33f), f(0.56f), f(0.86f)}, ribbon);
            canvas.FillCircle(f(0.5f, 0.3f), f(0.06f), Lighten(ribbon, 0.2f));
            DrawGloss(canvas, f(0.42f, 0.55f), f(0.2f), 0.35f);
            break;
        }
        case IconKind::Trophy: {
            const Paint gold = Paint::Linear(f(0, 0.15f), f(0, 0.85f), palette::kGoldLight, palette::kGoldDark);
            const Color ink = OutlineOf(palette::kGold);
            auto cup = [&](Vec2 p) {
                // max() keeps what lies inside both shapes, so the bowl is the part of the circle
                // below y = 0.2. For the handles, fabs() of a circle's distance minus 0.035 makes
                // a ring 0.07 wide, of which the return keeps the part above 0.4.
                const float bowl = std::max(sdf::Circle(p, f(0.5f, 0.3f), f(0.26f)), f(0.2f) - p.y);
                const float handles = std::min(std::fabs(sdf::Circle(p, f(0.26f, 0.33f), f(0.1f))) - f(0.035f),
                                               std::fabs(sdf::Circle(p, f(0.74f, 0.33f), f(0.1f))) - f(0.035f));
                const float stem = sdf::RoundedBox(p, f(0.5f, 0.64f), {f(0.05f), f(0.1f)}, f(0.01f));
                const float base = sdf::RoundedBox(p, f(0.5f, 0.8f), {f(0.2f), f(0.06f)}, f(0.03f));
                return std::min({bowl, std::max(handles, p.y - f(0.4f)), stem, base});
            };
            canvas.FillSdfOutlined(all, cup, gold, ink, ow);
            const auto star = StarPoints(f(0.5f, 0.36f), f(0.1f), f(0.045f), 5);
            canvas.FillPolygon(star, Lighten(palette::kGold, 0.5f));
            DrawGloss(canvas, f(0.5f, 0.34f), f(0.22f), 0.5f);
            break;
        }
        case IconKind::Lock: {
            // The half circle from pi to 2 pi is the upper one with y down, and the two lines
            // carry its ends on to 0.5. The body starts at 0.45 and is painted afterwards, so it
            // hides where they stop.
            canvas.StrokeArc(f(0.5f, 0.42f), f(0.17f), kPi, kTau, f(0.09f), Rgb(0xB8C0D8));
            canvas.Line(f(0.33f, 0.42f), f(0.33f, 0.5f), f(0.09f), Rgb(0xB8C0D8));
            canvas.Line(f(0.67f, 0.42f), f(0.67f, 0.5f), f(0.09f), Rgb(0xB8C0D8));
            canvas.FillSdfOutlined(
                all,
                [&](Vec2 p) {
                    return sdf::RoundedBox(p, f(0.5f, 0.65f), {f(0.27f), f(0.2f)}, f(0.06f));
                },
                Paint::Linear(f(0, 0.45f), f(0, 0.85f), palette::kGoldLight, palette::kGoldDark),
                OutlineOf(palette::kGold), ow);
            canvas.FillCircle(f(0.5f, 0.62f), f(0.05f), Rgb(0x5A3A10));
            canvas.FillRoundedRect(Rect{f(0.475f), f(0.62f), f(0.525f), f(0.74f)}, f(0.02f), Rgb(0x5A3A10));
            break;
        }
        case IconKind::Coin: return Coin(size);
        case IconKind::Gem: return Gem(size);
        case IconKind::Key: return Key(size);
        default: break;
    }
    AddOutline(img, std::max(1.0f, f(0.02f)), Rgb(0x2A1F45));
    return img;
}

}  // namespace

engine::Image Panel(PanelStyle style, int width, int height, int radius) {
    // The radius has to be checked first, because three times the checked value is the lower limit
    // handed over for width and height, for example 84 for the default 28.
    radius = CheckSize(radius, 4, __func__);
    width = CheckSize(width, radius * 3, __func__);
    height = CheckSize(height, radius * 3, __func__);
    engine::Image img(width, height);
    Canvas canvas(img);
    const float pad = static_cast<float>(ShadowPad(radius));
    const float r = static_cast<float>(radius);
    // The margins above and below add up to 2 * pad, as at the sides, but more of it lies below,
    // where the shadow falls. Radius 28 gives pad 14, so 8.4 pixels above and 19.6 below.
    const Rect body{pad, pad * 0.6f, static_cast<float>(width) - pad, static_cast<float>(height) - pad * 1.4f};
    const float border = std::max(2.0f, r * 0.28f);
    Color fillTop = palette::kCream, fillBottom = palette::kCreamShade, edge = palette::kTeal;
    float alpha = 1.0f;
    switch (style) {
        case PanelStyle::Cream: break;
        case PanelStyle::Teal:
            fillTop = Lighten(palette::kTeal, 0.15f);
            fillBottom = palette::kTealDark;
            edge = Darken(palette::kTealDark, 0.3f);
            break;
        case PanelStyle::Dark:
            fillTop = Lighten(palette::kNavy, 0.08f);
            fillBottom = palette::kDeepIndigo;
            edge = palette::kTwilight;
            alpha = 0.9f;
            break;
    }
    canvas.FillRoundedRect(body, r, WithAlpha(edge, alpha));
    canvas.SetBlend(Blend::Over);
    const Rect inner = body.Inset(border);
    // Taking the border off the radius keeps inner and outer corners concentric, so the border
    // stays equally wide round the bend: 28 - 7.84 = 20.16.
    canvas.FillRoundedRect(inner, r - border,
                           Paint::Linear({0, inner.y0}, {0, inner.y1}, WithAlpha(fillTop, alpha),
                                         WithAlpha(fillBottom, alpha)));
    // A fine light line inside the top edge reads as a bevel.
    canvas.Save();
    // Atop paints only where the panel already has coverage, so the line can't add to its outline.
    // Its white fades to nothing over two radii from the top, which hides the lower part of the
    // stroke. At the smallest radius, 4, its corner radius is still 4 - 2 * 1.6 = 0.8.
    canvas.SetBlend(Blend::Atop);
    canvas.StrokeRoundedRect(inner.Inset(border * 0.6f), r - border * 1.6f, std::max(1.0f, border * 0.3f),
                             Paint::Linear({0, inner.y0}, {0, inner.y0 + r * 2.0f}, WithAlpha(palette::kWhite, 0.55f),
                                           WithAlpha(palette::kWhite, 0.0f)));
    canvas.Restore();
    AddDropShadow(img, 0.0f, pad * 0.45f, std::max(1, static_cast<int>(pad * 0.35f)), Rgb(0x0B0C24, 0.5f));
    return img;
}

NineSlice PanelSlices(int radius) {
    radius = CheckSize(radius, 4, __func__);
    // The insets hold the margin, the corner and 2 spare pixels: 14 + 28 + 2 = 44 at radius 28.
    // The bottom adds half the margin again, 51, because the body ends 19.6 pixels above the lower
    // edge and 19.6 + 28 = 47.6 has to fit inside.
    const int inset = radius + ShadowPad(radius) + 2;
    return NineSlice{inset, inset, inset, inset + ShadowPad(radius) / 2};
}

std::string_view ButtonColorName(ButtonColor color) {
    switch (color) {
        case ButtonColor::Green: return "green";
        case ButtonColor::Orange: return "orange";
        case ButtonColor::Blue: return "blue";
        case ButtonColor::Red: return "red";
        case ButtonColor::Purple: return "purple";
        case ButtonColor::Yellow: return "yellow";
        case ButtonColor::Grey: return "grey";
    }
    return "green";
}

Color ButtonFace(ButtonColor color) {
    switch (color) {
        case ButtonColor::Green: return palette::kButtonGreen;
        case ButtonColor::Orange: return palette::kButtonOrange;
        case ButtonColor::Blue: return palette::kButtonBlue;
        case ButtonColor::Red: return palette::kButtonRed;
        case ButtonColor::Purple: return palette::kButtonPurple;
        case ButtonColor::Yellow: return palette::kButtonYellow;
        case ButtonColor::Grey: return palette::kButtonGrey;
    }
    return palette::kButtonGreen;
}

// The proportions come from the height, so buttons of one height match whatever their width, and
// the height is checked first because it is the lower limit for the width. At height 100 the
// margin is 7, the lip 9 and the outline 4.5; the outer shape spans 3.5 to 89.5 and the face 8 to
// 76.
engine::Image Button(ButtonColor color, int width, int height) {
    height = CheckSize(height, 16, __func__);
    width = CheckSize(width, height, __func__);
    engine::Image img(width, height);
    Canvas canvas(img);
    const Color face = ButtonFace(color);
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const float pad = std::max(2.0f, h * 0.07f);
    const float lip = h * 0.09f;
    const float ow = std::max(1.5f, h * 0.045f);
    const Rect outer{pad, pad * 0.5f, w - pad, h - pad * 1.5f};
    const float r = outer.Height() * 0.34f;
    const Rect faceRect{outer.x0 + ow, outer.y0 + ow, outer.x1 - ow, outer.y1 - ow - lip};
    canvas.FillRoundedRect(outer, r, OutlineOf(face));
    // The lip is the face's own shape, moved down and darkened. The face painted next covers all
    // but its lowest strip, at height 100 the 9 pixels from 76 to 85.
    canvas.FillRoundedRect(Rect{faceRect.x0, faceRect.y0 + lip, faceRect.x1, faceRect.y1 + lip}, r - ow,
                           Darken(face, 0.28f));
    canvas.FillRoundedRect(faceRect, r - ow,
                           Paint::Linear({0, faceRect.y0}, {0, faceRect.y1}, Lighten(face, 0.22f), face));
    // Gloss across the top half.
    const Rect gloss{faceRect.x0 + r * 0.35f, faceRect.y0 + ow * 0.6f, faceRect.x1 - r * 0.35f,
                     faceRect.y0 + faceRect.Height() * 0.46f};
    canvas.FillRoundedRect(gloss, gloss.Height() * 0.5f,
                           Paint::Linear({0, gloss.y0}, {0, gloss.y1}, WithAlpha(palette::kWhite, 0.45f),
                                         WithAlpha(palette::kWhite, 0.08f)));
    AddDropShadow(img, 0.0f, pad * 0.5f, std::max(1, static_cast<int>(pad * 0.4f)), Rgb(0x0B0C24, 0.45f));
    return img;
}

NineSlice ButtonSlices(int height) {
    height = CheckSize(height, 16, __func__);
    const float h = static_cast<float>(height);
    const float pad = std::max(2.0f, h * 0.07f);
    // Repeats Button's margin and corner radius: h - pad * 2 is the height of its outer shape and
    // 0.34 its corner factor. At height 100 this is 7 + 29.24 + 2 = 38.24, rounded up to 39, which
    // keeps the curve out of the stretched part.
    const int side = static_cast<int>(std::ceil(pad + (h - pad * 2.0f) * 0.34f + 2.0f));
    return NineSlice{side, height / 2 - 1, side, height / 2 - 1};
}

engine::Image RoundButton(ButtonColor color, int size) {
    size = CheckSize(size, 16, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Color face = ButtonFace(color);
    const Frame f{static_cast<float>(size)};
    const float ow = std::max(1.5f, f(0.04f));
    const Vec2 c = f(kRoundButtonFace.centreX, kRoundButtonFace.centreY);
    // The 0.04 added here is the outline width that is taken off again for the face, so the face
    // gets the radius given in kRoundButtonFace. This holds from 38 pixels up; below that the
    // outline keeps its minimum of 1.5 pixels.
    const float r = f(kRoundButtonFace.radius + 0.04f);
    const float lip = f(0.06f);
    // This disc has to surround both the face and the lip, so it is shifted by half the lip and
    // enlarged by the same half. In fractions it spans 0.06 to 0.92 while face and lip span 0.10
    // to 0.88, a rim of 0.04 above and below.
    canvas.FillCircle(c + Vec2{0, lip * 0.5f}, r + lip * 0.5f, OutlineOf(face));
    canvas.FillCircle(c + Vec2{0, lip}, r - ow, Darken(face, 0.28f));
    canvas.FillCircle(c, r - ow, Paint::Linear(c - Vec2{0, r}, c + Vec2{0, r}, Lighten(face, 0.25f), face));
    canvas.Save();
    canvas.Translate(c.x, c.y - r * 0.42f);
    canvas.FillEllipse({0, 0}, {r * 0.62f, r * 0.36f},
                       Paint::Linear({0, -r * 0.36f}, {0, r * 0.36f}, WithAlpha(palette::kWhite, 0.45f),
                                     WithAlpha(palette::kWhite, 0.05f)));
    canvas.Restore();
    AddDropShadow(img, 0.0f, f(0.03f), std::max(1, size / 40), Rgb(0x0B0C24, 0.45f));
    return img;
}

engine::Image ProgressFrame(int width, int height) {
    height = CheckSize(height, 8, __func__);
    width = CheckSize(width, height * 2, __func__);
    engine::Image img(width, height);
    Canvas canvas(img);
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const float ow = std::max(1.5f, h * 0.12f);
    const Rect outer{0.5f, 0.5f, w - 0.5f, h - 0.5f};
    canvas.FillRoundedRect(outer, outer.Height() * 0.5f, palette::kInk);
    const Rect inner = outer.Inset(ow);
    canvas.FillRoundedRect(inner, inner.Height() * 0.5f,
                           Paint::Linear({0, inner.y0}, {0, inner.y1}, Rgb(0x151736), Rgb(0x2A2D62)));
    // A light rim so the empty track reads on the dark arena too.
    canvas.StrokeRoundedRect(outer.Inset(0.75f), outer.Height() * 0.5f - 0.75f, 1.5f, WithAlpha(palette::kWhite, 0.45f));
    return img;
}

engine::Image ProgressFill(int width, int height, const Color& color) {
    height = CheckSize(height, 8, __func__);
    width = CheckSize(width, height, __func__);
    engine::Image img(width, height);
    Canvas canvas(img);
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const Rect r{0.5f, 0.5f, w - 0.5f, h - 0.5f};
    canvas.FillRoundedRect(r, r.Height() * 0.5f,
                           Paint::Linear({0, 0}, {0, h}, Lighten(color, 0.25f), Darken(color, 0.1f)));
    canvas.Save();
    // The stripes cover the whole canvas and the lower shade is a plain rectangle. Atop keeps both
    // within the rounded bar, which therefore has to be painted before them.
    canvas.SetBlend(Blend::Atop);
    canvas.Fill(Paint::Stripes(WithAlpha(palette::kWhite, 0.18f), palette::kTransparent, h * 0.9f, kPi / 4.0f, 0.45f));
    canvas.FillRoundedRect(Rect{h * 0.3f, h * 0.14f, w - h * 0.3f, h * 0.42f}, h * 0.14f,
                           WithAlpha(palette::kWhite, 0.4f));
    canvas.FillRect(Rect{0, h * 0.8f, w, h}, WithAlpha(Darken(color, 0.3f), 0.5f));
    canvas.Restore();
    return img;
}

std::string_view IconName(IconKind kind) {
    // Names are found by position, so they must follow the order of IconKind. With fewer than
    // kIconCount entries the array still compiles and the last names come out empty.
    static constexpr std::array<std::string_view, kIconCount> kNames = {
        "play",  "pause", "home", "retry", "settings", "music",  "sound", "mute", "vibration", "close", "back",
        "video", "check", "plus", "star",  "gift",     "trophy", "lock",  "coin", "gem",       "key"};
    const int i = static_cast<int>(kind);
    return (i >= 0 && i < kIconCount) ? kNames[static_cast<std::size_t>(i)] : std::string_view("play");
}

engine::Image Icon(IconKind kind, int size) {
    size = CheckSize(size, 8, __func__);
    // Relies on the enum order: white symbols stand before Star, coloured objects from Star on. A
    // new symbol placed after Star would end up in ObjectIcon instead of DrawGlyph.
    if (kind >= IconKind::Star) return ObjectIcon(kind, size);
    engine::Image img(size, size);
    Canvas canvas(img);
    DrawGlyph(canvas, kind, Frame{static_cast<float>(size)}, palette::kWhite);
    AddDropShadow(img, 0.0f, static_cast<float>(size) * 0.04f, std::max(1, size / 40), Rgb(0x1E1B3A, 0.55f));
    return img;
}

engine::Image IconButton(ButtonColor color, IconKind icon, int size) {
    engine::Image img = RoundButton(color, size);
    // Uses the picture's own width because RoundButton may have adjusted the size. Its minimum of
    // 16 gives 9 here, above the minimum of 8 in Icon, so the glyph is exactly this wide and the
    // centring below holds.
    const int inner = static_cast<int>(static_cast<float>(img.width) * 0.62f);
    const engine::Image glyph = Icon(icon, inner);
    Canvas canvas(img);
    // The 0.46 repeats kRoundButtonFace.centreY, which centres the icon on the raised face and not
    // on the picture: at size 100 the 62 pixel icon starts at x 19 and y 46 - 31 = 15.
    canvas.DrawImage(glyph, (img.width - inner) / 2,
                     static_cast<int>(static_cast<float>(img.height) * 0.46f) - inner / 2);
    return img;
}

engine::Image JoystickBase(int size) {
    size = CheckSize(size, 16, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Vec2 c = f(0.5f, 0.5f);
    canvas.FillCircle(c, f(0.47f),
                      Paint::Radial(c, f(0.47f), WithAlpha(palette::kWhite, 0.04f), WithAlpha(palette::kWhite, 0.18f)));
    canvas.StrokeCircle(c, f(0.46f), f(0.025f), WithAlpha(palette::kWhite, 0.5f));
    canvas.StrokeCircle(c, f(0.3f), f(0.01f), WithAlpha(palette::kWhite, 0.2f));
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * static_cast<float>(i) / 4.0f;
        const Vec2 tip = Polar(c, f(0.42f), a);
        const Vec2 l = Polar(c, f(0.36f), a - 0.14f);
        const Vec2 r = Polar(c, f(0.36f), a + 0.14f);
        const std::vector<Vec2> tri = {l, tip, r};
        canvas.FillSdf(
            Rect{0, 0, f(1), f(1)}, [&](Vec2 p) { return sdf::Polygon(p, tri) - f(0.008f); },
            WithAlpha(palette::kWhite, 0.5f));
    }
    return img;
}

engine::Image JoystickHandle(int size) {
    size = CheckSize(size, 16, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Frame f{static_cast<float>(size)};
    const Vec2 c = f(0.5f, 0.47f);
    const float r = f(0.4f);
    canvas.FillCircle(c, r, Rgb(0xB8C0E0));
    // The highlight lies up and to the left, about 0.46 r from the centre. The disc has radius 0.9
    // r, so its far edge is 1.36 r away, and a gradient 1.4 r long shades the whole disc.
    canvas.FillCircle(c, r - f(0.04f),
                      Paint::Radial(c - Vec2{r * 0.3f, r * 0.35f}, r * 1.4f, palette::kWhite, Rgb(0xC9D0EE)));
    canvas.StrokeCircle(c, r * 0.55f, f(0.02f), WithAlpha(Rgb(0x8E96C0), 0.5f));
    DrawGloss(canvas, c, r, 0.6f);
    AddDropShadow(img, 0.0f, f(0.04f), std::max(1, size / 30), Rgb(0x0B0C24, 0.5f));
    return img;
}

}  // namespace content::art
