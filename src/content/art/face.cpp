/*
 * Draws cartoon eyes, mouths, brows and cheeks straight onto the caller's canvas, in its current
 * units. Shapes are distance functions, negative inside, so std::max of two of them keeps only
 * their overlap; y grows downwards. DrawEyes places two DrawEye calls, and the styles with a
 * visible eyeball share DrawOpenEye, which takes the eyelid as an extra clip function. Later fills
 * cover earlier ones, so the order of the draw calls within a part matters.
 */
#include "content/art/face.h"

#include <cmath>

namespace content::art {
namespace {

constexpr Color kMouthDark = Rgb(0x5A1632);
constexpr Color kTongue = Rgb(0xFF7C93);

// Shortens a look vector longer than 1 to unit length and leaves shorter ones alone, so the pupil
// moves at most `room` from the centre. A look of {3, 4} with room 2 gives {1.2, 1.6}.
Vec2 PupilOffset(const EyeLook& look, float room) {
    const float len = Length(look.look);
    Vec2 dir = len > 1.0f ? look.look / len : look.look;
    return dir * room;
}

void DrawHighlight(Canvas& canvas, Vec2 at, float r) { canvas.FillCircle(at, r, palette::kWhite); }

// A white eye with an ink rim, clipped by `clip` (extra SDF, negative keeps), with the pupil.
template <class Clip>
void DrawOpenEye(Canvas& canvas, Vec2 c, float radius, const EyeLook& look, Clip&& clip, bool sparkle) {
    // The rim scales with the eye but keeps a floor of 0.8 units, so the outline of a small eye
    // does not fade away.
    const float rim = std::max(0.8f, radius * 0.16f);
    const Rect box = Rect::FromCentre(c, radius + rim, radius + rim);
    // The ink shape goes first, with both the circle and the lid edge pushed out by `rim`. The
    // white on top uses the unexpanded shape, which leaves an ink border along the lid as well as
    // around the circle.
    canvas.FillSdf(
        box, [&](Vec2 p) { return std::max(sdf::Circle(p, c, radius + rim), clip(p) - rim); }, palette::kInk);
    canvas.FillSdf(
        box, [&](Vec2 p) { return std::max(sdf::Circle(p, c, radius), clip(p)); }, palette::kWhite);
    const float pupilR = radius * (sparkle ? 0.72f : 0.58f);
    // The room left for the pupil keeps it off the rim. At radius 10 without sparkle, pupilR is
    // 5.8 and rim 1.6, so the room is 3.72 and the pupil's far edge reaches 9.52 at most.
    const Vec2 pc = c + PupilOffset(look, radius - pupilR - rim * 0.3f);
    // The iris and pupil are cut by the eyeball and the lid too; otherwise a half-closed eye would
    // show its pupil on top of the lid.
    auto pupilClip = [&](Vec2 p) { return std::max(sdf::Circle(p, c, radius), clip(p)); };
    if (sparkle) {
        const Paint iris =
            Paint::Radial(pc + Vec2{0.0f, pupilR * 0.4f}, pupilR, Lighten(look.iris, 0.35f), Darken(look.iris, 0.25f));
        canvas.FillSdf(
            box, [&](Vec2 p) { return std::max(sdf::Circle(p, pc, pupilR), pupilClip(p)); }, iris);
        canvas.FillSdf(
            box, [&](Vec2 p) { return std::max(sdf::Circle(p, pc, pupilR * 0.5f), pupilClip(p)); }, palette::kInk);
        DrawHighlight(canvas, pc + Vec2{-pupilR * 0.38f, -pupilR * 0.4f}, pupilR * 0.34f);
        DrawHighlight(canvas, pc + Vec2{pupilR * 0.42f, pupilR * 0.38f}, pupilR * 0.16f);
    } else {
        canvas.FillSdf(
            box, [&](Vec2 p) { return std::max(sdf::Circle(p, pc, pupilR), pupilClip(p)); }, look.iris);
        DrawHighlight(canvas, pc + Vec2{-pupilR * 0.35f, -pupilR * 0.38f}, pupilR * 0.34f);
    }
}

}  // namespace

void DrawEye(Canvas& canvas, Vec2 c, float radius, const EyeLook& look, bool mirror) {
    const float side = mirror ? -1.0f : 1.0f;
    switch (look.style) {
        case EyeStyle::Round:
            // A clip of -1e6 is far inside everywhere, so std::max falls back to the plain circle:
            // no eyelid.
            DrawOpenEye(
                canvas, c, radius, look, [](Vec2) { return -1e6f; }, false);
            break;
        case EyeStyle::Sparkle:
            DrawOpenEye(
                canvas, c, radius, look, [](Vec2) { return -1e6f; }, true);
            break;
        case EyeStyle::Dot: {
            const float r = radius * 0.62f;
            const Vec2 pc = c + PupilOffset(look, radius * 0.25f);
            canvas.FillCircle(pc, r, look.iris);
            DrawHighlight(canvas, pc + Vec2{-r * 0.32f, -r * 0.36f}, r * 0.32f);
            break;
        }
        case EyeStyle::Happy:
            // With y pointing down, angles between pi and two pi form the upper half of the
            // circle. The centre sits 0.35 radius low to bring that arc back near the middle of
            // the eye.
            canvas.StrokeArc(c + Vec2{0.0f, radius * 0.35f}, radius * 0.72f, kPi + 0.3f, kTau - 0.3f, radius * 0.34f,
                             palette::kInk);
            break;
        case EyeStyle::Sleepy: {
            // The lid covers the upper half; a thick lash line sits on its edge.
            const float lidY = c.y - radius * 0.05f;
            // The look's y is replaced by 0.8, which pushes the pupil down into the half that
            // stays open; x still follows the caller. PupilOffset shortens the new vector if it is
            // now longer than 1.
            DrawOpenEye(
                canvas, c + Vec2{0.0f, 0.0f}, radius, EyeLook{look.style, look.iris, {look.look.x, 0.8f}},
                [&](Vec2 p) { return lidY - p.y; }, false);
            // The lash line comes after the eye so that it covers the cut edge, and it sticks out
            // 0.1 radius on both sides.
            canvas.Line({c.x - radius * 1.1f, lidY}, {c.x + radius * 1.1f, lidY}, radius * 0.3f, palette::kInk);
            break;
        }
        case EyeStyle::Angry: {
            // A lid slanting down towards the nose.
            const Vec2 n = Normalized({-0.45f * side, -1.0f});
            const Vec2 onLid = c + Vec2{0.0f, -radius * 0.15f};
            auto clip = [&](Vec2 p) { return Dot(p - onLid, n); };
            DrawOpenEye(canvas, c, radius, look, clip, false);
            const Vec2 t{-n.y, n.x};
            canvas.Line(onLid - t * (radius * 1.15f), onLid + t * (radius * 1.15f), radius * 0.3f, palette::kInk);
            break;
        }
        case EyeStyle::Star: {
            const auto pts = StarPoints(c, radius * 1.1f, radius * 0.5f, 5);
            canvas.FillSdfOutlined(
                Rect::FromCentre(c, radius * 1.2f, radius * 1.2f), [&](Vec2 p) { return sdf::Polygon(p, pts); },
                palette::kGold, palette::kGoldDark, std::max(0.8f, radius * 0.14f));
            DrawHighlight(canvas, c + Vec2{-radius * 0.2f, -radius * 0.25f}, radius * 0.2f);
            break;
        }
        case EyeStyle::Heart: {
            const Rect box = Rect::FromCentre(c, radius * 1.3f, radius * 1.3f);
            canvas.FillSdfOutlined(
                box, [&](Vec2 p) { return sdf::Heart(p, c, radius * 2.0f); }, palette::kCherry,
                Darken(palette::kCherry, 0.45f), std::max(0.8f, radius * 0.14f));
            DrawHighlight(canvas, c + Vec2{-radius * 0.42f, -radius * 0.3f}, radius * 0.2f);
            break;
        }
        case EyeStyle::Dizzy: {
            const float d = radius * 0.7f;
            canvas.Line(c + Vec2{-d, -d}, c + Vec2{d, d}, radius * 0.32f, palette::kInk);
            canvas.Line(c + Vec2{-d, d}, c + Vec2{d, -d}, radius * 0.32f, palette::kInk);
            break;
        }
        case EyeStyle::Oval: {
            const Vec2 pc = c + PupilOffset(look, radius * 0.2f);
            canvas.FillEllipse(pc, {radius * 0.55f, radius * 0.85f}, look.iris);
            DrawHighlight(canvas, pc + Vec2{-radius * 0.12f, -radius * 0.36f}, radius * 0.24f);
            DrawHighlight(canvas, pc + Vec2{radius * 0.18f, radius * 0.3f}, radius * 0.1f);
            break;
        }
    }
}

void DrawEyes(Canvas& canvas, Vec2 c, float spacing, float radius, const EyeLook& look) {
    const Vec2 left = c - Vec2{spacing * 0.5f, 0.0f};
    const Vec2 right = c + Vec2{spacing * 0.5f, 0.0f};
    if (look.leftWink) {
        // The wink changes a copy, so the caller's look keeps its style and the right eye below
        // still uses it.
        EyeLook wink = look;
        wink.style = EyeStyle::Happy;
        DrawEye(canvas, left, radius, wink, false);
    } else {
        DrawEye(canvas, left, radius, look, false);
    }
    DrawEye(canvas, right, radius, look, true);
}

// Draws one mouth around `c`, with sizes taken as fractions of `width`. The stroke is 13 percent
// of the width but at least 1, which keeps small mouths readable.
void DrawMouth(Canvas& canvas, Vec2 c, float width, MouthStyle style, const Color& ink) {
    const float w = width;
    const float stroke = std::max(1.0f, w * 0.13f);
    switch (style) {
        case MouthStyle::Smile:
            // The arc's centre is above `c`, so the lower part of the circle makes the smile. Its
            // ends lie about 0.02w below `c` and its lowest point 0.2w below, and it spans roughly
            // 0.77w.
            canvas.StrokeArc(c - Vec2{0.0f, w * 0.3f}, w * 0.5f, kPi * 0.22f, kPi * 0.78f, stroke, ink);
            break;
        case MouthStyle::Grin:
        case MouthStyle::Teeth: {
            const bool teeth = style == MouthStyle::Teeth;
            const float r = w * (teeth ? 0.55f : 0.45f);
            const Vec2 mc = c - Vec2{0.0f, r * 0.35f};
            // A circle cut off by a level line just under its centre: the second term is negative
            // only below that line, which gives the D shape.
            auto mouth = [&](Vec2 p) { return std::max(sdf::Circle(p, mc, r), mc.y + r * 0.05f - p.y); };
            const Rect box = Rect::FromCentre(mc + Vec2{0.0f, r * 0.5f}, r + stroke, r * 0.6f + stroke);
            canvas.FillSdfOutlined(box, mouth, kMouthDark, ink, stroke * 0.6f);
            if (teeth) {
                // The teeth are the strip of the mouth from 0.05r to 0.35r below mc.
                canvas.FillSdf(
                    box, [&](Vec2 p) { return std::max(mouth(p), p.y - (mc.y + r * 0.35f)); }, palette::kWhite);
            }
            // The tongue's circle starts at 1.05r - 0.58r = 0.47r below mc, so it stays clear of
            // the teeth, which end at 0.35r.
            const Vec2 tc = mc + Vec2{0.0f, r * 1.05f};
            canvas.FillSdf(
                box, [&](Vec2 p) { return std::max(mouth(p), sdf::Circle(p, tc, r * 0.58f)); }, kTongue);
            break;
        }
        case MouthStyle::Open: {
            const Vec2 radii{w * 0.2f, w * 0.24f};
            canvas.FillSdfOutlined(
                Rect::FromCentre(c, radii.x, radii.y), [&](Vec2 p) { return sdf::Ellipse(p, c, radii); }, kMouthDark,
                ink, stroke * 0.6f);
            canvas.FillSdf(
                Rect::FromCentre(c, radii.x, radii.y),
                [&](Vec2 p) {
                    return std::max(sdf::Ellipse(p, c, radii), sdf::Circle(p, c + Vec2{0, radii.y}, radii.x * 0.8f));
                },
                kTongue);
            break;
        }
        case MouthStyle::Tongue: {
            const Vec2 tc = c + Vec2{w * 0.12f, w * 0.18f};
            const Vec2 radii{w * 0.16f, w * 0.2f};
            canvas.FillSdfOutlined(
                Rect::FromCentre(tc, radii.x, radii.y), [&](Vec2 p) { return sdf::Ellipse(p, tc, radii); }, kTongue,
                ink, stroke * 0.55f);
            canvas.Line(tc - Vec2{0.0f, radii.y * 0.2f}, tc + Vec2{0.0f, radii.y * 0.45f}, stroke * 0.45f,
                        Darken(kTongue, 0.3f));
            // The smile is drawn after the tongue so its stroke runs across it unbroken.
            canvas.StrokeArc(c - Vec2{0.0f, w * 0.3f}, w * 0.5f, kPi * 0.22f, kPi * 0.78f, stroke, ink);
            break;
        }
        case MouthStyle::Cat: {
            const float r = w * 0.19f;
            // The two arcs have centres 2r apart and radius r, so they meet in the middle under
            // the nose.
            canvas.StrokeArc(c + Vec2{-r, -r * 0.3f}, r, 0.1f, kPi - 0.1f, stroke, ink);
            canvas.StrokeArc(c + Vec2{r, -r * 0.3f}, r, 0.1f, kPi - 0.1f, stroke, ink);
            break;
        }
        case MouthStyle::Flat: canvas.Line(c - Vec2{w * 0.28f, 0.0f}, c + Vec2{w * 0.28f, 0.0f}, stroke, ink); break;
        case MouthStyle::Smirk:
            canvas.StrokeArc(c + Vec2{-w * 0.1f, -w * 0.35f}, w * 0.45f, kPi * 0.18f, kPi * 0.62f, stroke, ink);
            canvas.Line(c + Vec2{w * 0.3f, -w * 0.06f}, c + Vec2{w * 0.38f, -w * 0.16f}, stroke * 0.8f, ink);
            break;
        case MouthStyle::Fangs: {
            const Vec2 ac = c - Vec2{0.0f, w * 0.3f};
            const float r = w * 0.5f;
            for (float a : {kPi * 0.38f, kPi * 0.62f}) {
                // The fangs hang from points on the smile's own circle, mirrored about its lowest
                // point. The smile is stroked after the loop to cover their roots, so `ac` and `r`
                // must stay shared by both.
                const Vec2 base = Polar(ac, r, a);
                const std::vector<Vec2> fang = {base + Vec2{-w * 0.08f, -stroke * 0.3f},
                                                base + Vec2{w * 0.08f, -stroke * 0.3f}, base + Vec2{0.0f, w * 0.2f}};
                canvas.FillSdfOutlined(
                    Rect::FromCentre(base, w * 0.12f, w * 0.24f), [&](Vec2 p) { return sdf::Polygon(p, fang) - 0.4f; },
                    palette::kWhite, ink, stroke * 0.45f);
            }
            canvas.StrokeArc(ac, r, kPi * 0.22f, kPi * 0.78f, stroke, ink);
            break;
        }
        case MouthStyle::Wavy: {
            std::vector<Vec2> pts;
            // Seventeen points trace one and a half sine waves over 0.7w. The sine is zero at both
            // ends, so the mouth starts and stops at the height of `c`.
            for (int i = 0; i <= 16; ++i) {
                const float t = static_cast<float>(i) / 16.0f;
                pts.push_back({c.x + (t - 0.5f) * w * 0.7f, c.y + std::sin(t * kTau * 1.5f) * w * 0.07f});
            }
            canvas.Polyline(pts, stroke, ink);
            break;
        }
    }
}

void DrawBlush(Canvas& canvas, Vec2 c, float radius, const Color& color) {
    const Vec2 radii{radius, radius * 0.62f};
    // The gradient fades to zero alpha of the same colour, not to a transparent black, so the edge
    // does not darken.
    canvas.FillEllipse(c, radii, Paint::Radial(c, radius, WithAlpha(color, 0.7f), WithAlpha(color, 0.0f)));
}

void DrawBrows(Canvas& canvas, Vec2 c, float spacing, float width, float angle, const Color& ink) {
    for (int s : {-1, 1}) {
        const Vec2 mid = c + Vec2{spacing * 0.5f * static_cast<float>(s), 0.0f};
        // Positive angle tilts the inner ends down (a frown).
        const float a = angle * static_cast<float>(-s);
        // On the left s is -1, so `a` equals `angle` and a positive angle gives the brow's right
        // end, the one nearer the nose, the larger y. The right brow gets the opposite sign and
        // mirrors it.
        const Vec2 d{std::cos(a) * width * 0.5f, std::sin(a) * width * 0.5f};
        canvas.Line(mid - d, mid + d, std::max(1.0f, width * 0.22f), ink);
    }
}

}  // namespace content::art
