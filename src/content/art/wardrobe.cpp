/*
 * Draws what a worm can wear or bring along: round face badges, masks for its head and small pets.
 * Face splits an id into grid row and column, mixes them into one number that picks eyes, mouth
 * and accessory, then paints the accessories behind the head, the head, the features and the
 * accessories in front, in that order. Mask takes its eye positions from HeadLayoutFor, draws
 * upright and turns the result to face right. Pet lets each kind paint itself back to front and
 * set an ink colour, which the shared outline at the end uses.
 */
#include "content/art/sizes.h"
#include "content/art/wardrobe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/effects.h"
#include "content/art/face.h"
#include "content/art/skins.h"
#include "engine/log.h"

namespace content::art {
namespace {

// Face badge colours, one per grid row: sunny, warm, cool and pastel tones that read on the navy
// arena and against each other.
constexpr std::array<Color, 20> kFaceColors = {
    Rgb(0xFFD23F), Rgb(0xFFB38A), Rgb(0xFF8FAB), Rgb(0xFF6B6B), Rgb(0xFF9F1C), Rgb(0xB8E05A), Rgb(0x5BD49A),
    Rgb(0x3CC9C0), Rgb(0x5BC8FF), Rgb(0x6E9BFF), Rgb(0xA78BFA), Rgb(0xD77BFF), Rgb(0xF45FC2), Rgb(0xFFF1D6),
    Rgb(0xC9CFE0), Rgb(0xC08A5A), Rgb(0x7D5BD6), Rgb(0xFFA8D6), Rgb(0x9EE8D8), Rgb(0xFF7A59),
};

// Read only for Sparkle eyes. The index in Face is taken modulo 6, so a change in the number of
// colours has to be made there as well.
constexpr std::array<Color, 6> kIrisColors = {Rgb(0x3E7BFA), Rgb(0x2FBF71), Rgb(0x8E4DE0),
                                              Rgb(0xE0487A), Rgb(0x1FA2A8), Rgb(0xC77A1E)};

// Face casts a number from 0 to 9 to this type, so the order decides which face wears what: moving
// an entry redraws existing faces, and an eleventh entry would not be reached.
enum class Accessory { None, Bow, Sprout, CatEars, Horns, Antenna, Freckles, Sweat, Crown, StarClip };

// Draws a three-spiked crown standing on base, the middle of its bottom edge, and w wide. With w =
// 100 the outer spikes are 55 high and the middle one 63.25. Face and Mask both use it, each with
// a position and width taken from its own head radius.
void DrawMiniCrown(Canvas& canvas, Vec2 base, float w) {
    const float h = w * 0.55f;
    const std::vector<Vec2> pts = {{base.x - w * 0.5f, base.y},
                                   {base.x - w * 0.5f, base.y - h},
                                   {base.x - w * 0.25f, base.y - h * 0.55f},
                                   {base.x, base.y - h * 1.15f},
                                   {base.x + w * 0.25f, base.y - h * 0.55f},
                                   {base.x + w * 0.5f, base.y - h},
                                   {base.x + w * 0.5f, base.y}};
    const Rect box = Rect::FromCentre({base.x, base.y - h * 0.6f}, w * 0.6f, h * 0.7f);
    canvas.FillSdfOutlined(
        box, [&](Vec2 p) { return sdf::Polygon(p, pts) - w * 0.03f; },
        Paint::Linear({0, base.y - h}, {0, base.y}, palette::kGoldLight, palette::kGold), palette::kGoldDark,
        std::max(1.0f, w * 0.07f));
    canvas.FillCircle({base.x, base.y - h * 0.3f}, w * 0.09f, palette::kCherry);
    for (float dx : {-0.5f, 0.0f, 0.5f}) {
        // One pearl per spike, the middle one higher. Comparing with 0.0f is exact here because dx
        // only takes the values written in the loop.
        const float y = dx == 0.0f ? base.y - h * 1.15f : base.y - h;
        canvas.FillCircle({base.x + dx * w, y}, w * 0.07f, palette::kWhite);
    }
}

// Draws both wings as triangles whose points meet at c, then the knot over that meeting point. s
// is the length of one wing, and the knot scales with it.
void DrawBow(Canvas& canvas, Vec2 c, float s, const Color& color) {
    const Color ink = OutlineOf(color);
    const float ow = std::max(1.0f, s * 0.1f);
    for (float side : {-1.0f, 1.0f}) {
        const std::vector<Vec2> wing = {{c.x, c.y}, {c.x + side * s, c.y - s * 0.6f}, {c.x + side * s, c.y + s * 0.6f}};
        canvas.FillSdfOutlined(
            Rect::FromCentre(c, s * 1.1f, s * 0.8f), [&](Vec2 p) { return sdf::Polygon(p, wing) - s * 0.12f; }, color,
            ink, ow);
    }
    canvas.FillSdfOutlined(
        Rect::FromCentre(c, s * 0.4f, s * 0.4f), [&](Vec2 p) { return sdf::Circle(p, c, s * 0.28f); },
        Lighten(color, 0.2f), ink, ow);
}

}  // namespace

Color FaceColor(int faceId) {
    // Ids from 1 to kFaceCount - 1 take the colour of their row; id 0 and ids outside the range
    // get row 0 without a warning. The table has 20 colours, so the grid must not grow beyond 20
    // rows, or the index would pass its end.
    const int row = faceId > 0 && faceId < kFaceCount ? faceId / kFaceColumns : 0;
    return kFaceColors[static_cast<std::size_t>(row)];
}

engine::Image Face(int faceId, int size) {
    size = CheckSize(size, 8, __func__);
    engine::Image img(size, size);
    // Id 0 means no face and quietly returns the untouched picture; ids outside the range return
    // the same but log a warning. Either way the picture has the checked size.
    if (faceId == 0) return img;
    if (faceId < 0 || faceId >= kFaceCount) {
        engine::Log::Warning("art: face id " + std::to_string(faceId) + " is outside 0.." +
                             std::to_string(kFaceCount - 1) + "; drawing no face");
        return img;
    }
    const int row = faceId / kFaceColumns;
    const int col = faceId % kFaceColumns;
    // Each row has its own colour; within a row the columns walk through distinct feature
    // combinations (371 and 1000 share no factor, so no two columns repeat one; the step changes
    // every digit, so neighbours differ in eyes, mouth and accessory at once).
    const int k = (col * 371 + row * 113) % 1000;
    EyeLook look;
    // k is read like a row of digits: row 1, column 2 gives 742 + 113 = 855, so the eyes use 855,
    // the mouth 85 and the accessory 8, which is Crown. The style counts are applied as
    // remainders, so changing either count changes the look of existing faces.
    look.style = static_cast<EyeStyle>(k % kEyeStyleCount);
    const auto mouth = static_cast<MouthStyle>((k / 10) % kMouthStyleCount);
    const auto accessory = static_cast<Accessory>((k / 100) % 10);
    look.iris = look.style == EyeStyle::Sparkle ? kIrisColors[static_cast<std::size_t>((row + col) % 6)] : palette::kInk;
    // The gaze steps through left, straight and right with the columns and through up, level and
    // down with the rows, so neighbours in the grid look in different directions.
    look.look = {((col % 3) - 1) * 0.35f, ((row % 3) - 1) * 0.25f};
    look.leftWink = look.style == EyeStyle::Round && (row + col) % 5 == 0;

    Canvas canvas(img);
    const float s = static_cast<float>(size);
    // The head sits below the middle to leave room for what stands on it. It spans 0.22 to 0.92 of
    // the height, and an antenna ball, for example, is centred 1.32 R above the centre, at about
    // 0.11.
    const Vec2 c{s * 0.5f, s * 0.57f};
    const float R = s * 0.35f;
    const Color base = kFaceColors[static_cast<std::size_t>(row)];
    const Color ink = OutlineOf(base);
    const float ow = std::max(1.0f, s * 0.035f);

    // Accessories that sit behind the head.
    if (accessory == Accessory::CatEars || accessory == Accessory::Horns) {
        // Ears and horns share one triangle per side and differ in colours and the inner ear. They
        // are painted before the head, so their lower corners, about 0.84 R and 1.01 R from its
        // centre, disappear under the head and its outline.
        const bool ears = accessory == Accessory::CatEars;
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 tip = c + Vec2{side * R * 0.78f, -R * 1.28f};
            const Vec2 a = c + Vec2{side * R * 0.25f, -R * 0.8f};
            const Vec2 b = c + Vec2{side * R * 0.95f, -R * 0.35f};
            const std::vector<Vec2> tri = {a, tip, b};
            const Color fill = ears ? base : Rgb(0xFFF1D6);
            canvas.FillSdfOutlined(
                Rect::FromCentre(c + Vec2{side * R * 0.6f, -R * 0.9f}, R * 0.6f, R * 0.6f),
                [&](Vec2 p) { return sdf::Polygon(p, tri) - R * 0.06f; }, fill, ears ? ink : Rgb(0x8A6A4A), ow);
            if (ears) {
                const Vec2 m = (a + tip + b) / 3.0f;
                const std::vector<Vec2> inner = {m + (a - m) * 0.55f, m + (tip - m) * 0.55f, m + (b - m) * 0.55f};
                canvas.FillPolygon(inner, palette::kBlush);
            }
        }
    }
    if (accessory == Accessory::Antenna) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 tip = c + Vec2{side * R * 0.55f, -R * 1.32f};
            // The stalk starts 0.82 R from the centre, inside the head, so the head painted later
            // hides its lower end and no gap shows.
            canvas.Line(c + Vec2{side * R * 0.2f, -R * 0.8f}, tip, ow * 1.4f, ink);
            canvas.FillSdfOutlined(
                Rect::FromCentre(tip, R * 0.2f, R * 0.2f), [&](Vec2 p) { return sdf::Circle(p, tip, R * 0.14f); },
                palette::kLemon, ink, ow);
        }
    }
    if (accessory == Accessory::Sprout) {
        const Vec2 root = c + Vec2{0.0f, -R * 0.95f};
        const Vec2 top = c + Vec2{R * 0.05f, -R * 1.3f};
        canvas.Line(root, top, ow * 1.6f, Rgb(0x2E9E5B));
        for (float side : {-1.0f, 1.0f}) {
            canvas.Save();
            canvas.Translate(top.x + side * R * 0.2f, top.y - R * 0.02f);
            canvas.Rotate(side * 0.5f);
            canvas.FillSdfOutlined(
                Rect::FromCentre({0, 0}, R * 0.25f, R * 0.15f),
                [&](Vec2 p) {
                    return sdf::Ellipse(p, {0, 0}, {R * 0.22f, R * 0.11f});
                },
                palette::kLime, Rgb(0x2E7D4A), ow);
            canvas.Restore();
        }
    }

    // The head itself: outline, shaded fill, gloss.
    canvas.FillCircle(c, R + ow, ink);
    // Covers all of the ink disc but a ring ow wide, which becomes the outline. It also hides the
    // lower ends of the accessories painted before.
    canvas.FillCircle(c, R,
                      Paint::Radial(c + Vec2{-R * 0.3f, -R * 0.4f}, R * 1.4f, Lighten(base, 0.35f), Darken(base, 0.1f)));
    DrawGloss(canvas, c, R, 0.45f);

    // Features.
    const bool blush = accessory != Accessory::Freckles && (row + col) % 3 != 0;
    const Vec2 eyes = c + Vec2{0.0f, -R * 0.12f};
    DrawEyes(canvas, eyes, R * 0.8f, R * 0.27f, look);
    // Freckles sit on the same part of the cheeks as the blush, so the two are never combined;
    // every third diagonal of the grid goes without blush as well.
    if (blush) {
        DrawBlush(canvas, c + Vec2{-R * 0.6f, R * 0.22f}, R * 0.2f);
        DrawBlush(canvas, c + Vec2{R * 0.6f, R * 0.22f}, R * 0.2f);
    }
    DrawMouth(canvas, c + Vec2{0.0f, R * 0.42f}, R * 0.62f, mouth);

    // Accessories in front.
    switch (accessory) {
        case Accessory::Bow: DrawBow(canvas, c + Vec2{R * 0.62f, -R * 0.78f}, R * 0.3f, palette::kCherry); break;
        case Accessory::Freckles:
            for (float side : {-1.0f, 1.0f}) {
                for (int i = 0; i < 3; ++i) {
                    const Vec2 at = c + Vec2{side * R * (0.48f + 0.13f * static_cast<float>(i)),
                                             R * (0.2f + ((i % 2) ? -0.08f : 0.04f))};
                    canvas.FillCircle(at, R * 0.045f, WithAlpha(Darken(base, 0.45f), 0.8f));
                }
            }
            break;
        case Accessory::Sweat: {
            const Vec2 d = c + Vec2{R * 0.78f, -R * 0.45f};
            canvas.FillSdfOutlined(
                Rect::FromCentre(d, R * 0.2f, R * 0.28f),
                [&](Vec2 p) {
                    const float body = sdf::Circle(p, d + Vec2{0, R * 0.06f}, R * 0.12f);
                    const std::vector<Vec2> tip = {d + Vec2{-R * 0.11f, R * 0.02f}, d + Vec2{0, -R * 0.2f},
                                                   d + Vec2{R * 0.11f, R * 0.02f}};
                    return std::min(body, sdf::Polygon(p, tip));
                },
                Rgb(0x9BE3FF), Rgb(0x2C7FB8), ow * 0.8f);
            break;
        }
        case Accessory::Crown: DrawMiniCrown(canvas, c + Vec2{0.0f, -R * 0.82f}, R * 0.8f); break;
        case Accessory::StarClip: {
            const Vec2 at = c + Vec2{-R * 0.62f, -R * 0.72f};
            const auto pts = StarPoints(at, R * 0.28f, R * 0.13f, 5, -kPi / 2.0f - 0.3f);
            canvas.FillSdfOutlined(
                Rect::FromCentre(at, R * 0.3f, R * 0.3f), [&](Vec2 p) { return sdf::Polygon(p, pts) - R * 0.02f; },
                palette::kLemon, palette::kGoldDark, ow);
            break;
        }
        default: break;
    }
    return img;
}

std::string_view MaskName(MaskKind kind) {
    switch (kind) {
        case MaskKind::Glasses: return "glasses";
        case MaskKind::Sunglasses: return "sunglasses";
        case MaskKind::Bandit: return "bandit";
        case MaskKind::Crown: return "crown";
        case MaskKind::PiratePatch: return "pirate";
        case MaskKind::Mustache: return "mustache";
        case MaskKind::PartyHat: return "party_hat";
        case MaskKind::HeartShades: return "heart_shades";
    }
    return "glasses";
}

// Draws a mask on a picture of the same size as the head it goes over. The cases work in the
// upright frame, where up is the front of the head, and measure in the head radius r and eye
// radius er, so a mask follows HeadLayoutFor if the head's proportions change. Only the turn at
// the end brings it to the heads' direction.
engine::Image Mask(MaskKind kind, int size) {
    size = CheckSize(size, 8, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const float s = static_cast<float>(size);
    const HeadLayout lay = HeadLayoutFor(size);
    const Vec2 c{s * 0.5f, s * 0.5f};
    const float r = lay.radius;
    const Vec2 eyeL = c + Vec2{-lay.eyeSpacing * 0.5f, lay.eyeY};
    const Vec2 eyeR = c + Vec2{lay.eyeSpacing * 0.5f, lay.eyeY};
    const float er = lay.eyeRadius;
    const float ow = std::max(1.0f, s * 0.03f);
    constexpr Color kFrame = Rgb(0x2A2440);

    switch (kind) {
        case MaskKind::Glasses: {
            for (Vec2 e : {eyeL, eyeR}) {
                // Tinted glass, rim and glint are laid over each other in this order. The glint
                // runs from 1.1 pi to 1.45 pi, which with y down is the upper left of the lens.
                canvas.FillCircle(e, er * 1.32f, WithAlpha(Rgb(0xBDE7FF), 0.28f));
                canvas.StrokeCircle(e, er * 1.32f, er * 0.28f, kFrame);
                canvas.StrokeArc(e, er * 1.05f, kPi * 1.1f, kPi * 1.45f, er * 0.16f, WithAlpha(palette::kWhite, 0.8f));
            }
            // The bridge's radius is half the distance between the eyes less 1.3 er, so its ends
            // come close to the inner edges of the rims. The eyes must be more than 2.6 er apart
            // for it to stay positive.
            canvas.StrokeArc({c.x, eyeL.y + er * 0.25f}, (eyeR.x - eyeL.x) * 0.5f - er * 1.3f, kPi * 1.15f, kPi * 1.85f,
                             er * 0.24f, kFrame);
            canvas.Line(eyeL - Vec2{er * 1.3f, 0}, {c.x - r * 0.98f, eyeL.y + er * 0.2f}, er * 0.24f, kFrame);
            canvas.Line(eyeR + Vec2{er * 1.3f, 0}, {c.x + r * 0.98f, eyeR.y + er * 0.2f}, er * 0.24f, kFrame);
            break;
        }
        case MaskKind::Sunglasses:
        case MaskKind::HeartShades: {
            const bool hearts = kind == MaskKind::HeartShades;
            const Color lensTop = hearts ? Rgb(0xFF5C9A) : Rgb(0x3B3A5C);
            const Color lensBottom = hearts ? Rgb(0xC2185B) : Rgb(0x121126);
            canvas.Line(eyeL, eyeR, er * 0.35f, kFrame);
            for (Vec2 e : {eyeL, eyeR}) {
                const Rect box = Rect::FromCentre(e, er * 1.6f, er * 1.4f);
                const Paint lens = Paint::Linear({0, e.y - er * 1.2f}, {0, e.y + er * 1.2f}, lensTop, lensBottom);
                if (hearts) {
                    canvas.FillSdfOutlined(
                        box, [&](Vec2 p) { return sdf::Heart(p, e, er * 2.5f); }, lens, kFrame, ow);
                } else {
                    canvas.FillSdfOutlined(
                        box,
                        [&](Vec2 p) {
                            return sdf::RoundedBox(p, e + Vec2{0, er * 0.1f}, {er * 1.35f, er * 1.0f}, er * 0.7f);
                        },
                        lens, kFrame, ow);
                }
                canvas.Save();
                // Atop keeps the streak on paint that is already there, so it can't draw outside
                // the glasses. Restore returns to normal blending, which the second lens needs.
                canvas.SetBlend(Blend::Atop);
                canvas.Line(e + Vec2{-er * 0.9f, er * 0.1f}, e + Vec2{-er * 0.2f, -er * 0.6f}, er * 0.28f,
                            WithAlpha(palette::kWhite, 0.55f));
                canvas.Restore();
            }
            canvas.Line(eyeL - Vec2{er * 1.3f, er * 0.2f}, {c.x - r * 0.98f, eyeL.y + er * 0.1f}, er * 0.3f, kFrame);
            canvas.Line(eyeR + Vec2{er * 1.3f, -er * 0.2f}, {c.x + r * 0.98f, eyeR.y + er * 0.1f}, er * 0.3f, kFrame);
            break;
        }
        case MaskKind::Bandit: {
            // A band across the eyes with holes so the worm's own eyes show through.
            const Rect band = Rect::FromCentre({c.x, eyeL.y}, r * 1.02f, er * 1.25f);
            auto bandSdf = [&](Vec2 p) {
                // The max() below keeps what lies in both the band and a circle just larger than
                // the head, so the band ends with the head's curve instead of sticking out at the
                // sides.
                const float b = sdf::RoundedRect(p, band, er * 1.0f);
                const float head = sdf::Circle(p, c, r + ow * 0.2f);
                return std::max(b, head);
            };
            canvas.FillSdf(band.Inset(-2), bandSdf,
                           Paint::Linear({0, band.y0}, {0, band.y1}, Rgb(0x3A3558), Rgb(0x1C1930)));
            // The eye holes are cut out of the finished band, leaving 1.25 - 1.12 = 0.13 er of
            // cloth above and below. Blending has to return to Over before the knot is painted, or
            // the tails would erase too.
            canvas.SetBlend(Blend::Erase);
            for (Vec2 e : {eyeL, eyeR}) canvas.FillCircle(e, er * 1.12f, palette::kWhite);
            canvas.SetBlend(Blend::Over);
            // Knot tails flapping out at the back of the head (left side in this upright view).
            for (float t : {-0.35f, 0.35f}) {
                const Vec2 root{c.x - r * 0.92f, eyeL.y};
                const std::vector<Vec2> tail = {root + Vec2{0, -er * 0.4f}, root + Vec2{-r * 0.07f, t * r - er * 0.2f},
                                                root + Vec2{-r * 0.07f, t * r + er * 0.3f}, root + Vec2{0, er * 0.4f}};
                canvas.FillPolygon(tail, Rgb(0x2B2745));
            }
            break;
        }
        case MaskKind::Crown: DrawMiniCrown(canvas, c + Vec2{0.0f, -r * 0.6f}, r * 0.78f); break;
        case MaskKind::PiratePatch: {
            canvas.Line({c.x - r * 0.95f, c.y - r * 0.05f}, {c.x + r * 0.55f, c.y - r * 0.85f}, er * 0.32f, kFrame);
            canvas.FillSdfOutlined(
                Rect::FromCentre(eyeR, er * 1.4f, er * 1.3f),
                [&](Vec2 p) {
                    return sdf::Ellipse(p, eyeR, {er * 1.25f, er * 1.1f});
                },
                Paint::Radial(eyeR + Vec2{-er * 0.3f, -er * 0.4f}, er * 1.4f, Rgb(0x3F3A5E), Rgb(0x15132A)),
                Rgb(0x0F0D1E), ow * 0.7f);
            // A tiny white skull mark.
            canvas.FillCircle(eyeR + Vec2{0, -er * 0.15f}, er * 0.32f, WithAlpha(palette::kWhite, 0.9f));
            canvas.FillRect(Rect::FromCentre(eyeR + Vec2{0, er * 0.2f}, er * 0.2f, er * 0.12f),
                            WithAlpha(palette::kWhite, 0.9f));
            break;
        }
        case MaskKind::Mustache: {
            const Vec2 m = c + Vec2{0.0f, r * 0.2f};
            const Color hair = Rgb(0x5B3A24);
            auto stache = [&](Vec2 p) {
                // fabs() folds the left and right halves onto each other, so one half describes
                // both. The lobe starts at 0.24 - 0.27 = -0.03 r, just past the middle, which lets
                // the halves meet.
                const Vec2 q{std::fabs(p.x - m.x), p.y - m.y};
                const float lobe = sdf::Ellipse(q, {r * 0.24f, 0.0f}, {r * 0.27f, r * 0.13f});
                // The curl starts as a ring 0.08 r wide. The next line keeps only its lower half,
                // below y = -0.07 r, so the tip points upwards, and SmoothUnion rounds the joint
                // with the lobe.
                const float curl = std::fabs(sdf::Circle(q, {r * 0.53f, -r * 0.07f}, r * 0.1f)) - r * 0.04f;
                const float curlCut = std::max(curl, -(q.y + r * 0.07f));
                return sdf::SmoothUnion(lobe, curlCut, r * 0.05f);
            };
            canvas.FillSdfOutlined(Rect::FromCentre(m, r * 0.72f, r * 0.28f), stache,
                                   Paint::Linear({0, m.y - r * 0.12f}, {0, m.y + r * 0.12f}, Lighten(hair, 0.2f), hair),
                                   Darken(hair, 0.4f), ow * 0.8f);
            break;
        }
        case MaskKind::PartyHat: {
            const Vec2 tip = c + Vec2{r * 0.1f, -r * 1.02f};
            const std::vector<Vec2> cone = {c + Vec2{-r * 0.42f, -r * 0.6f}, tip, c + Vec2{r * 0.45f, -r * 0.55f}};
            const Rect box = Rect::FromCentre(c + Vec2{0, -r * 0.85f}, r * 0.55f, r * 0.35f);
            canvas.FillSdfOutlined(
                box, [&](Vec2 p) { return sdf::Polygon(p, cone) - r * 0.02f; }, palette::kSky, OutlineOf(palette::kSky),
                ow);
            canvas.Save();
            // The stripes fill a rectangle larger than the hat, and Atop limits them to what is
            // painted. They must come before the pompom, which would otherwise be striped as well.
            canvas.SetBlend(Blend::Atop);
            canvas.FillRect(box.Inset(-r * 0.1f),
                            Paint::Stripes(palette::kLemon, palette::kTransparent, r * 0.2f, 0.3f, 0.45f));
            canvas.Restore();
            canvas.FillSdfOutlined(
                Rect::FromCentre(tip, r * 0.15f, r * 0.15f), [&](Vec2 p) { return sdf::Circle(p, tip, r * 0.1f); },
                palette::kBubblegum, OutlineOf(palette::kBubblegum), ow);
            break;
        }
    }
    // Turns the upright drawing so that its front points right, as the worm's head does at
    // rotation 0. It has to stay after the switch, whose coordinates are upright.
    return RotateQuarterTurns(img, 1);
}

std::string_view PetName(PetKind kind) {
    switch (kind) {
        case PetKind::Bird: return "bird";
        case PetKind::Cat: return "cat";
        case PetKind::Ghost: return "ghost";
        case PetKind::Fish: return "fish";
        case PetKind::Bee: return "bee";
        case PetKind::Slime: return "slime";
    }
    return "bird";
}

// Each case sets ink, replaces the Dot eyes where it wants another style, and paints its parts
// from back to front, so later parts hide where earlier ones are attached. Positions are fractions
// of the size through P: (0.5, 0.55) at size 100 is (50, 55).
engine::Image Pet(PetKind kind, int size) {
    size = CheckSize(size, 12, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const float S = static_cast<float>(size);
    auto P = [S](float x, float y) { return Vec2{x * S, y * S}; };
    const float ow = std::max(1.0f, S * 0.022f);
    Color ink = palette::kInk;
    EyeLook look;
    look.style = EyeStyle::Dot;

    switch (kind) {
        case PetKind::Bird: {
            const Color body = Rgb(0x5BC8FF);
            ink = OutlineOf(body);
            for (float dx : {-0.07f, 0.07f})
                canvas.Line(P(0.5f + dx, 0.8f), P(0.5f + dx * 1.4f, 0.88f), S * 0.035f, palette::kTangerine);
            // Tuft.
            for (int i = 0; i < 3; ++i) {
                canvas.Save();
                const Vec2 base = P(0.5f + 0.05f * static_cast<float>(i - 1), 0.28f);
                // The canvas origin is moved to the feather's root and the ellipse is centred
                // above it, so the turn of -0.45, 0 or 0.45 radians fans the feathers out from
                // there. The roots at 0.28 lie inside the body, whose top is at 0.25, and vanish
                // behind it.
                canvas.Translate(base.x, base.y);
                canvas.Rotate(0.45f * static_cast<float>(i - 1));
                canvas.FillEllipse({0, -S * 0.06f}, {S * 0.03f, S * 0.07f}, Darken(body, 0.1f));
                canvas.Restore();
            }
            const Vec2 c = P(0.5f, 0.55f);
            canvas.FillCircle(c, S * 0.3f,
                              Paint::Radial(P(0.42f, 0.45f), S * 0.38f, Lighten(body, 0.3f), Darken(body, 0.1f)));
            canvas.Save();
            // The belly reaches down to 0.86 and the body ends at 0.85; Atop cuts the belly off at
            // the body's edge.
            canvas.SetBlend(Blend::Atop);
            canvas.FillEllipse(P(0.5f, 0.7f), {S * 0.2f, S * 0.16f}, Rgb(0xFFF3D6));
            canvas.Restore();
            for (float side : {-1.0f, 1.0f}) {
                canvas.Save();
                const Vec2 w = P(0.5f + side * 0.27f, 0.6f);
                canvas.Translate(w.x, w.y);
                canvas.Rotate(side * 0.6f);
                canvas.FillSdfOutlined(
                    Rect::FromCentre({0, 0}, S * 0.1f, S * 0.14f),
                    [&](Vec2 p) {
                        return sdf::Ellipse(p, {0, 0}, {S * 0.07f, S * 0.12f});
                    },
                    Darken(body, 0.12f), ink, ow);
                canvas.Restore();
            }
            DrawEyes(canvas, P(0.5f, 0.5f), S * 0.2f, S * 0.05f, look);
            const std::vector<Vec2> beak = {P(0.45f, 0.56f), P(0.55f, 0.56f), P(0.5f, 0.64f)};
            canvas.FillSdfOutlined(
                Rect::FromCentre(P(0.5f, 0.6f), S * 0.07f, S * 0.06f),
                [&](Vec2 p) { return sdf::Polygon(p, beak) - S * 0.01f; }, palette::kTangerine,
                Darken(palette::kTangerine, 0.4f), ow * 0.7f);
            DrawBlush(canvas, P(0.33f, 0.58f), S * 0.045f);
            DrawBlush(canvas, P(0.67f, 0.58f), S * 0.045f);
            break;
        }
        case PetKind::Cat: {
            const Color fur = Rgb(0xFFA94D);
            ink = OutlineOf(fur);
            // Tail behind.
            canvas.StrokeArc(P(0.8f, 0.62f), S * 0.12f, -kPi * 0.9f, kPi * 0.35f, S * 0.07f, Darken(fur, 0.08f));
            for (float side : {-1.0f, 1.0f}) {
                const std::vector<Vec2> ear = {P(0.5f + side * 0.08f, 0.3f), P(0.5f + side * 0.27f, 0.14f),
                                               P(0.5f + side * 0.3f, 0.42f)};
                canvas.FillPolygon(ear, fur);
                const std::vector<Vec2> inner = {P(0.5f + side * 0.14f, 0.31f), P(0.5f + side * 0.25f, 0.21f),
                                                 P(0.5f + side * 0.26f, 0.37f)};
                canvas.FillPolygon(inner, palette::kBlush);
            }
            canvas.FillEllipse(P(0.5f, 0.76f), {S * 0.24f, S * 0.13f}, Darken(fur, 0.05f));
            const Vec2 c = P(0.5f, 0.5f);
            canvas.FillEllipse(c, {S * 0.3f, S * 0.26f},
                               Paint::Radial(P(0.42f, 0.4f), S * 0.38f, Lighten(fur, 0.3f), fur));
            for (float dx : {-0.06f, 0.0f, 0.06f})
                canvas.Line(P(0.5f + dx, 0.26f), P(0.5f + dx * 0.8f, 0.33f), S * 0.025f, Darken(fur, 0.25f));
            canvas.FillEllipse(P(0.5f, 0.6f), {S * 0.13f, S * 0.08f}, Rgb(0xFFF3E3));
            for (float dx : {-0.1f, 0.1f})
                canvas.FillEllipse(P(0.5f + dx, 0.86f), {S * 0.06f, S * 0.04f}, Rgb(0xFFF3E3));
            look.style = EyeStyle::Sparkle;
            look.iris = Rgb(0x2FBF71);
            DrawEyes(canvas, P(0.5f, 0.47f), S * 0.24f, S * 0.065f, look);
            canvas.FillPolygon(std::vector<Vec2>{P(0.47f, 0.56f), P(0.53f, 0.56f), P(0.5f, 0.59f)}, Rgb(0xFF6F91));
            DrawMouth(canvas, P(0.5f, 0.61f), S * 0.14f, MouthStyle::Cat);
            for (float side : {-1.0f, 1.0f}) {
                for (float dy : {-0.015f, 0.02f}) {
                    // dy counts 2.5 times at the outer end, so the two whiskers spread: they are
                    // 0.035 apart at the cheek and 0.0875 at the tips.
                    canvas.Line(P(0.5f + side * 0.15f, 0.6f + dy), P(0.5f + side * 0.3f, 0.58f + dy * 2.5f), S * 0.012f,
                                WithAlpha(ink, 0.7f));
                }
            }
            break;
        }
        case PetKind::Ghost: {
            ink = Rgb(0x5B4BA8);
            auto ghost = [&](Vec2 p) {
                // Head and skirt both reach 0.28 to each side of the middle, so the round top runs
                // straight into the sides at 0.22 and 0.78.
                const float head = sdf::Circle(p, P(0.5f, 0.44f), S * 0.28f);
                const float skirt = sdf::RoundedBox(p, P(0.5f, 0.6f), {S * 0.28f, S * 0.16f}, S * 0.02f);
                float shape = std::min(head, skirt);
                // A scalloped hem.
                float hem = 1e6f;
                // Four circles make the hem. Their centres are 0.14 apart, twice the radius of
                // 0.07, so they touch and fill the width from 0.22 to 0.78 exactly.
                for (int i = 0; i < 4; ++i)
                    hem = std::min(hem, sdf::Circle(p, P(0.29f + 0.14f * static_cast<float>(i), 0.76f), S * 0.07f));
                // The shape is cut flat at 0.76 first and the hem joined afterwards; the other way
                // round, the cut would remove the lower halves of the circles.
                shape = std::min(std::max(shape, p.y - S * 0.76f), hem);
                return shape;
            };
            canvas.FillSdf(Rect{S * 0.15f, S * 0.1f, S * 0.85f, S * 0.9f}, ghost,
                           Paint::Linear(P(0, 0.2f), P(0, 0.85f), palette::kWhite, Rgb(0xC9C2FF)));
            for (float side : {-1.0f, 1.0f}) {
                canvas.FillEllipse(P(0.5f + side * 0.3f, 0.58f), {S * 0.06f, S * 0.04f}, Rgb(0xE3DCFF));
            }
            look.style = EyeStyle::Oval;
            DrawEyes(canvas, P(0.5f, 0.44f), S * 0.2f, S * 0.07f, look);
            DrawBlush(canvas, P(0.33f, 0.53f), S * 0.05f);
            DrawBlush(canvas, P(0.67f, 0.53f), S * 0.05f);
            DrawMouth(canvas, P(0.5f, 0.55f), S * 0.14f, MouthStyle::Open);
            break;
        }
        case PetKind::Fish: {
            const Color scale = Rgb(0xFF8C42);
            ink = OutlineOf(scale);
            // The fish faces left. Tail and fin are painted first so that the body covers where
            // they are attached, and since it is seen from the side it gets a single DrawEye
            // instead of DrawEyes.
            const std::vector<Vec2> tail = {P(0.66f, 0.5f), P(0.9f, 0.3f), P(0.86f, 0.5f), P(0.9f, 0.7f)};
            canvas.FillSdf(
                Rect{S * 0.6f, S * 0.25f, S * 0.95f, S * 0.75f},
                [&](Vec2 p) { return sdf::Polygon(p, tail) - S * 0.02f; }, Darken(scale, 0.05f));
            const std::vector<Vec2> fin = {P(0.36f, 0.33f), P(0.5f, 0.2f), P(0.6f, 0.36f)};
            canvas.FillSdf(
                Rect{S * 0.3f, S * 0.15f, S * 0.65f, S * 0.4f},
                [&](Vec2 p) { return sdf::Polygon(p, fin) - S * 0.015f; }, Darken(scale, 0.1f));
            const Vec2 c = P(0.46f, 0.52f);
            canvas.FillEllipse(c, {S * 0.29f, S * 0.21f},
                               Paint::Radial(P(0.38f, 0.44f), S * 0.35f, Lighten(scale, 0.3f), scale));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            for (float x : {0.42f, 0.6f}) {
                // The dark ellipse reaches 0.05 to each side and the white one over it 0.035,
                // which leaves a thin dark line along each edge. Both are taller than the body, so
                // Atop is needed to trim them.
                canvas.FillEllipse(P(x, 0.52f), {S * 0.05f, S * 0.24f}, Darken(scale, 0.45f));
                canvas.FillEllipse(P(x, 0.52f), {S * 0.035f, S * 0.24f}, palette::kWhite);
            }
            canvas.Restore();
            look.style = EyeStyle::Round;
            look.look = {-0.4f, 0.0f};
            DrawEye(canvas, P(0.3f, 0.47f), S * 0.065f, look);
            DrawMouth(canvas, P(0.22f, 0.6f), S * 0.1f, MouthStyle::Smile);
            DrawBlush(canvas, P(0.3f, 0.6f), S * 0.04f);
            for (int i = 0; i < 2; ++i) {
                const Vec2 b = P(0.16f - 0.04f * static_cast<float>(i), 0.3f - 0.12f * static_cast<float>(i));
                canvas.StrokeCircle(b, S * (0.035f - 0.01f * static_cast<float>(i)), S * 0.012f,
                                    WithAlpha(Rgb(0xBDEBFF), 0.9f));
            }
            break;
        }
        case PetKind::Bee: {
            const Color body = Rgb(0xFFD23F);
            ink = Rgb(0x3A2B1A);
            for (float side : {-1.0f, 1.0f}) {
                canvas.Save();
                const Vec2 w = P(0.5f + side * 0.2f, 0.26f);
                canvas.Translate(w.x, w.y);
                canvas.Rotate(side * 0.5f);
                canvas.FillSdfOutlined(
                    Rect::FromCentre({0, 0}, S * 0.14f, S * 0.16f),
                    [&](Vec2 p) {
                        return sdf::Ellipse(p, {0, 0}, {S * 0.1f, S * 0.14f});
                    },
                    WithAlpha(Rgb(0xDFF6FF), 0.95f), Rgb(0x7FB7D9), ow);
                canvas.Restore();
            }
            const std::vector<Vec2> sting = {P(0.46f, 0.8f), P(0.54f, 0.8f), P(0.5f, 0.9f)};
            canvas.FillPolygon(sting, ink);
            const Vec2 c = P(0.5f, 0.55f);
            canvas.FillCircle(c, S * 0.28f, Paint::Radial(P(0.42f, 0.45f), S * 0.36f, Lighten(body, 0.35f), body));
            canvas.Save();
            canvas.SetBlend(Blend::Atop);
            // The stripes span the whole picture and rely on Atop to take the body's round shape;
            // the second one, ending at 0.84, also passes the body's lower edge at 0.83.
            canvas.FillRect({0, S * 0.66f, S, S * 0.72f}, Rgb(0x3A2B1A));
            canvas.FillRect({0, S * 0.77f, S, S * 0.84f}, Rgb(0x3A2B1A));
            canvas.Restore();
            for (float side : {-1.0f, 1.0f}) {
                const Vec2 tip = P(0.5f + side * 0.14f, 0.13f);
                canvas.Line(P(0.5f + side * 0.06f, 0.3f), tip, S * 0.022f, ink);
                canvas.FillCircle(tip, S * 0.035f, ink);
            }
            look.style = EyeStyle::Sparkle;
            look.iris = Rgb(0x6B4A2B);
            DrawEyes(canvas, P(0.5f, 0.5f), S * 0.22f, S * 0.065f, look);
            DrawBlush(canvas, P(0.32f, 0.58f), S * 0.05f);
            DrawBlush(canvas, P(0.68f, 0.58f), S * 0.05f);
            DrawMouth(canvas, P(0.5f, 0.6f), S * 0.12f, MouthStyle::Smile);
            break;
        }
        case PetKind::Slime: {
            const Color goo = Rgb(0x5EE06A);
            ink = OutlineOf(goo);
            auto slime = [&](Vec2 p) {
                // The parts melt into each other through SmoothUnion, whose last argument sets how
                // wide the joint is. The body ellipse would reach 0.86, but max() cuts it off at
                // 0.8, giving the slime a flat base to sit on.
                const float body = sdf::Ellipse(p, P(0.5f, 0.64f), {S * 0.34f, S * 0.22f});
                const float top = sdf::Circle(p, P(0.5f, 0.46f), S * 0.2f);
                const float drop = sdf::Circle(p, P(0.5f, 0.26f), S * 0.05f);
                float d = sdf::SmoothUnion(sdf::SmoothUnion(body, top, S * 0.1f), drop, S * 0.08f);
                return std::max(d, p.y - S * 0.8f);
            };
            canvas.FillSdf(Rect{S * 0.1f, S * 0.15f, S * 0.9f, S * 0.85f}, slime,
                           Paint::Linear(P(0, 0.25f), P(0, 0.8f), Lighten(goo, 0.35f), Darken(goo, 0.15f)));
            canvas.FillEllipse(P(0.5f, 0.8f), {S * 0.3f, S * 0.025f}, WithAlpha(Darken(goo, 0.3f), 0.6f));
            DrawGloss(canvas, P(0.5f, 0.55f), S * 0.28f, 0.55f);
            look.style = EyeStyle::Sparkle;
            look.iris = Rgb(0x1E7A3A);
            DrawEyes(canvas, P(0.5f, 0.56f), S * 0.22f, S * 0.07f, look);
            DrawMouth(canvas, P(0.5f, 0.67f), S * 0.16f, MouthStyle::Grin);
            DrawBlush(canvas, P(0.31f, 0.66f), S * 0.05f);
            DrawBlush(canvas, P(0.69f, 0.66f), S * 0.05f);
            break;
        }
    }
    // Draws the contour round the finished pet at once instead of part by part. It must come after
    // the switch, both to take in all the painted parts and to use the ink that the case has set.
    AddOutline(img, ow * 1.4f, ink);
    return img;
}

}  // namespace content::art
