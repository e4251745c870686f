/*
 * Paints worm heads, body strips and round body segments from a constant table of skins. SkinAt
 * turns an id into a table row, and the public drawing functions take their colours and pattern
 * from that row. WormBodyStrip lays down the primary colour, has DrawPattern add the markings,
 * then shades and edges the result; WormSegment cuts a disc out of such a strip, so both show the
 * same pattern. WormHead is drawn separately, upright, and turned to face +x at the end. Patterns
 * are built to repeat along x, so that strips can be laid end to end without a seam.
 */
#include "content/art/sizes.h"
#include "content/art/skins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/art/canvas.h"
#include "content/art/effects.h"
#include "content/art/face.h"
#include "content/art/random.h"
#include "engine/log.h"

namespace content::art {
namespace {

using P = SkinPattern;

// The position of a row is its skin id, so inserting or reordering rows changes what existing ids
// show. Each row holds the name, primary colour, secondary colour and pattern. A row too many
// fails to compile, but a row too few compiles and leaves default-filled skins at the end, so keep
// kSkinCount in step.
constexpr std::array<Skin, kSkinCount> kSkins = {{
    {"Minty", Rgb(0x3DDC97), Rgb(0xC9FFE5), P::Bands},
    {"Bubblegum", Rgb(0xF15BB5), Rgb(0xFFD1EC), P::Dots},
    {"Sunset", Rgb(0xFF8C42), Rgb(0xFFD93D), P::Chevrons},
    {"Ocean", Rgb(0x4D96FF), Rgb(0xA8E6FF), P::Zigzag},
    {"Grape Soda", Rgb(0x9B5DE5), Rgb(0xFF9BD6), P::Pinstripes},
    {"Lemonade", Rgb(0xFFD93D), Rgb(0xFFF6C2), P::Dots},
    {"Candy Cane", Rgb(0xFF4D6D), Rgb(0xFFF4F4), P::Bands},
    {"Lime Zest", Rgb(0x8BE04E), Rgb(0x2E9E5B), P::Diamonds},
    {"Tiger", Rgb(0xFF9F1C), Rgb(0x2B2340), P::Pinstripes},
    {"Zebra", Rgb(0xF4F4FA), Rgb(0x2A2A3A), P::Bands},
    {"Rainbow", Rgb(0xFF4D6D), Rgb(0xFFFFFF), P::Rainbow},
    {"Leopard", Rgb(0xFFC26B), Rgb(0x7A4A1F), P::Spots},
    {"Dragon", Rgb(0x2EC48F), Rgb(0xFFD93D), P::Scales},
    {"Galaxy", Rgb(0x5B4BDB), Rgb(0xFFF1A8), P::Stars},
    {"Sweetheart", Rgb(0xFF7AA8), Rgb(0xFFFFFF), P::Hearts},
    {"Racer", Rgb(0xFF5A5F), Rgb(0xFFFFFF), P::Checker},
    {"Aqua Pop", Rgb(0x2EC4E6), Rgb(0xFFFFFF), P::Dots},
    {"Bumblebee", Rgb(0xFFD23F), Rgb(0x2B2340), P::Bands},
    {"Frost", Rgb(0x9CCBFF), Rgb(0xFFFFFF), P::Diamonds},
    {"Lava", Rgb(0xFF4D2E), Rgb(0xFFB703), P::Zigzag},
    {"Forest", Rgb(0x4CAF50), Rgb(0xB5E48C), P::Scales},
    {"Royal", Rgb(0x6C4CE0), Rgb(0xFFC83D), P::Chevrons},
    {"Peach", Rgb(0xFFB38A), Rgb(0xFFF1E6), P::Split},
    {"Coral Reef", Rgb(0xFF6F91), Rgb(0x5EEAD4), P::Split},
    {"Cocoa", Rgb(0xC8A27A), Rgb(0x5B3A24), P::Spots},
    {"Neon", Rgb(0x39F28B), Rgb(0x1B1F4B), P::Pinstripes},
    {"Cotton Candy", Rgb(0xA0C4FF), Rgb(0xFFC6FF), P::Bands},
    {"Watermelon", Rgb(0x5BD45B), Rgb(0x1F7A3A), P::Zigzag},
    {"Pumpkin", Rgb(0xFF8C1A), Rgb(0xFFD166), P::Pinstripes},
    {"Mermaid", Rgb(0x2EC4B6), Rgb(0x9B5DE5), P::Scales},
    {"Starlight", Rgb(0x4D5BFF), Rgb(0xFFE58A), P::Stars},
    {"Strawberry", Rgb(0xF0325A), Rgb(0xFFE066), P::Dots},
    {"Jester", Rgb(0xFF5FA2), Rgb(0xFFD93D), P::Checker},
    {"Cloudy", Rgb(0x7CC6FE), Rgb(0xFFFFFF), P::Spots},
    {"Sapphire", Rgb(0x2F6BFF), Rgb(0x8FD3FF), P::Diamonds},
    {"Ruby", Rgb(0xE0245E), Rgb(0xFF9FBE), P::Chevrons},
    {"Emerald", Rgb(0x10B981), Rgb(0xA7F3D0), P::Zigzag},
    {"Golden", Rgb(0xFFC83D), Rgb(0xFFF1A8), P::Scales},
    {"Lilac", Rgb(0xC79BFF), Rgb(0xFFFFFF), P::Hearts},
    {"Phantom", Rgb(0x8E9AAF), Rgb(0xE6ECFF), P::Plain},
}};

// Draws `draw(offsetX)` three times so shapes crossing the strip's ends wrap around.
template <class F>
void Wrapped(float length, F&& draw) {
    // The copy at -length brings back what runs past the right end, and the one at +length what
    // runs off the left. With length 60, a dot reaching x = 63 reappears as a sliver over 0 to 3.
    // The callback must add its offset to every x it uses, and must draw the same shapes each time
    // or the halves won't match.
    draw(-length);
    draw(0.0f);
    draw(length);
}

// Expects a canvas already filled with the skin's primary colour, because Atop draws nothing on
// transparent pixels. L and T are the strip's length and thickness. Spacing along x is a whole
// division of L so that the pattern meets itself at the ends, while heights and most shape sizes
// follow T.
void DrawPattern(Canvas& canvas, const Skin& skin, int skinId, float L, float T) {
    const Color sec = skin.secondary;
    canvas.Save();
    canvas.SetBlend(Blend::Atop);
    switch (skin.pattern) {
        case P::Plain:
            // A faint lengthwise sheen keeps a plain skin from looking flat.
            canvas.FillRect({0, T * 0.52f, L, T * 0.7f}, WithAlpha(sec, 0.25f));
            break;
        case P::Bands:
            canvas.Fill(Paint::Stripes(sec, palette::kTransparent, L / 2.0f, 0.0f, 0.38f, {L * 0.06f, 0}));
            break;
        case P::Pinstripes: canvas.Fill(Paint::Stripes(sec, palette::kTransparent, L / 5.0f, 0.0f, 0.2f)); break;
        case P::Dots:
            Wrapped(L, [&](float ox) {
                // An even number of dots keeps the high and low rows alternating across the join.
                // With L = 80 they sit at x = 10, 30, 50 and 70, and the low dot at 70 is followed
                // by the next strip's high one.
                for (int i = 0; i < 4; ++i) {
                    const float x = ox + (static_cast<float>(i) + 0.5f) * L / 4.0f;
                    const float y = (i % 2 == 0) ? T * 0.34f : T * 0.66f;
                    canvas.FillCircle({x, y}, T * 0.13f, sec);
                }
            });
            break;
        case P::Chevrons:
            Wrapped(L, [&](float ox) {
                for (int i = 0; i < 3; ++i) {
                    const float x = ox + (static_cast<float>(i) + 0.3f) * L / 3.0f;
                    const Vec2 pts[3] = {{x, T * 0.08f}, {x + T * 0.28f, T * 0.5f}, {x, T * 0.92f}};
                    canvas.Polyline(pts, T * 0.16f, sec);
                }
            });
            break;
        case P::Diamonds:
            Wrapped(L, [&](float ox) {
                for (int i = 0; i < 3; ++i) {
                    const float x = ox + (static_cast<float>(i) + 0.5f) * L / 3.0f;
                    // The half width of L / 9 against a spacing of L / 3 leaves gaps of L / 9.
                    // With L = 90 the centres are 15, 45 and 75, each diamond is 20 wide and the
                    // gaps are 10.
                    const Vec2 pts[4] = {
                        {x - L / 9.0f, T * 0.5f}, {x, T * 0.16f}, {x + L / 9.0f, T * 0.5f}, {x, T * 0.84f}};
                    canvas.FillPolygon(pts, sec);
                }
            });
            break;
        // Eight is an even divisor, so the two colours go on alternating where one strip meets the
        // next.
        case P::Checker: canvas.Fill(Paint::Checker(sec, palette::kTransparent, L / 8.0f, {0, T * 0.5f})); break;
        case P::Zigzag: {
            Wrapped(L, [&](float ox) {
                std::vector<Vec2> pts;
                // Nine points make eight steps, so the first and the last are both at 0.3 T and
                // the line leaves the strip at the height where it enters. An odd number of steps
                // would break it at the join.
                for (int i = 0; i <= 8; ++i) {
                    pts.push_back({ox + static_cast<float>(i) * L / 8.0f, (i % 2 == 0) ? T * 0.3f : T * 0.7f});
                }
                canvas.Polyline(pts, T * 0.17f, sec);
            });
            break;
        }
        case P::Rainbow: {
            // Hue cycles once along the strip; period = length, so it tiles.
            const Hsv base = ToHsv(skin.primary);
            const int w = canvas.Width();
            // One column per pixel, sampled at the pixel's centre. For w = 4 the hue offsets are
            // 45, 135, 225 and 315 degrees, and the next strip starts at 405, which is 45 again,
            // so the step across the join is 90 like the rest. Only the hue of the primary colour
            // is used.
            for (int x = 0; x < w; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
                const Color c = FromHsv(base.h + 360.0f * u, 0.62f, 1.0f);
                canvas.FillRect({static_cast<float>(x), 0, static_cast<float>(x + 1), T}, c);
            }
            break;
        }
        case P::Spots: {
            // Seeding from the skin id gives a skin the same layout on every call, so pictures of
            // different sizes agree. For id 11 the seed is 11 * 977 + 13 = 10760.
            Rng rng(static_cast<std::uint64_t>(skinId) * 977u + 13u);
            struct Spot {
                Vec2 at;
                float r;
                float angle;
            };
            // The spots are settled once, before Wrapped runs. Drawing random numbers inside the
            // callback would give each of the three copies a different layout and cut spots at the
            // join.
            std::vector<Spot> spots;
            // Each spot has its own sixth of the strip, with even ones in the upper half and odd
            // ones in the lower, which spreads them out. With L = 120 the first centre falls
            // between x = 4 and 16. The generator is read in the order x, y, radius, angle, so
            // adding or moving a read changes the spots that follow.
            for (int i = 0; i < 6; ++i) {
                const float x = (static_cast<float>(i) + rng.Range(0.2f, 0.8f)) * L / 6.0f;
                const float y = (i % 2 == 0) ? rng.Range(0.22f, 0.4f) * T : rng.Range(0.6f, 0.78f) * T;
                spots.push_back({{x, y}, T * rng.Range(0.1f, 0.16f), rng.Range(0.0f, kPi)});
            }
            const Color rim = Darken(sec, 0.25f);
            Wrapped(L, [&](float ox) {
                for (const Spot& s : spots) {
                    canvas.Save();
                    canvas.Translate(s.at.x + ox, s.at.y);
                    canvas.Rotate(s.angle);
                    canvas.FillEllipse({0, 0}, {s.r * 1.3f, s.r}, rim);
                    canvas.FillEllipse({0, 0}, {s.r * 0.8f, s.r * 0.55f}, Lerp(sec, skin.primary, 0.35f));
                    canvas.Restore();
                }
            });
            break;
        }
        case P::Scales: {
            const float step = L / 6.0f;
            Wrapped(L, [&](float ox) {
                for (int row = 0; row < 3; ++row) {
                    const float y = T * (0.2f + 0.3f * static_cast<float>(row));
                    // The middle row moves by half a step, so its arcs sit between those above and
                    // below. With L = 120 the step is 20: outer rows have centres at 0, 20 to 100,
                    // the middle one at 10, 30 to 110. The arc centred on 0 is completed at the
                    // far end by Wrapped.
                    const float shift = (row % 2 == 0) ? 0.0f : step * 0.5f;
                    for (int i = 0; i < 6; ++i) {
                        const Vec2 c{ox + static_cast<float>(i) * step + shift, y};
                        canvas.StrokeArc(c, step * 0.5f, 0.15f, kPi - 0.15f, T * 0.06f, WithAlpha(sec, 0.85f));
                    }
                }
            });
            break;
        }
        case P::Stars:
            Wrapped(L, [&](float ox) {
                for (int i = 0; i < 4; ++i) {
                    const float x = ox + (static_cast<float>(i) + 0.5f) * L / 4.0f;
                    const float y = (i % 2 == 0) ? T * 0.35f : T * 0.65f;
                    const float r = T * ((i % 2 == 0) ? 0.15f : 0.1f);
                    // Starting at -π/2 puts the first tip at the top, and each further star is
                    // turned by 0.2 radians so they don't look stamped.
                    const auto pts = StarPoints({x, y}, r, r * 0.45f, 5, -kPi / 2.0f + 0.2f * static_cast<float>(i));
                    canvas.FillPolygon(pts, sec);
                }
            });
            break;
        case P::Hearts:
            Wrapped(L, [&](float ox) {
                for (int i = 0; i < 3; ++i) {
                    const Vec2 c{ox + (static_cast<float>(i) + 0.5f) * L / 3.0f, (i % 2 == 0) ? T * 0.4f : T * 0.6f};
                    // The rectangle bounds the area to fill, so a change to the heart's size or
                    // centre needs a matching change there.
                    canvas.FillSdf(
                        Rect::FromCentre(c, T * 0.2f, T * 0.2f), [&](Vec2 p) { return sdf::Heart(p, c, T * 0.3f); },
                        sec);
                }
            });
            break;
        case P::Split:
            // The order matters. The stripes run over the full thickness, and the primary colour
            // then covers the top 47% of them. With T = 100, stripes show over the secondary
            // colour below 50 and over the primary base from 47 to 50, which forms a seam.
            canvas.FillRect({0, T * 0.5f, L, T}, sec);
            canvas.Fill(Paint::Stripes(WithAlpha(Lighten(sec, 0.4f), 0.9f), palette::kTransparent, L / 6.0f, 0.0f, 0.5f));
            canvas.FillRect({0, 0, L, T * 0.47f}, skin.primary);
            break;
    }
    canvas.Restore();
}

}  // namespace

// An id out of range logs a warning and gives skin 0, so callers need no check of their own. The
// reference points into the constant table and stays valid for the whole run.
const Skin& SkinAt(int id) {
    if (id < 0 || id >= kSkinCount) {
        engine::Log::Warning("art: skin id " + std::to_string(id) + " is outside 0.." + std::to_string(kSkinCount - 1) +
                             "; using skin 0");
        return kSkins[0];
    }
    return kSkins[static_cast<std::size_t>(id)];
}

// Gives measurements relative to the head's centre, in the upright drawing where forward is up;
// they don't match the picture WormHead returns until turned the same way. At size 100 the values
// are 43, about 37, 14.6 and -9.5, the last one lying above the centre. WormSegment repeats the
// 0.43, so a change here belongs there too, or head and body differ in width.
HeadLayout HeadLayoutFor(int size) {
    const float r = static_cast<float>(size) * 0.43f;
    return HeadLayout{r, r * 0.86f, r * 0.34f, -r * 0.22f};
}

engine::Image WormHead(int skinId, int size) {
    const Skin& skin = SkinAt(skinId);
    size = CheckSize(size, 8, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const HeadLayout lay = HeadLayoutFor(size);
    const Vec2 c{static_cast<float>(size) * 0.5f, static_cast<float>(size) * 0.5f};
    const float outline = std::max(1.0f, static_cast<float>(size) * 0.035f);
    const Color base = skin.primary;
    // The outline is a full disc, and the smaller face disc on top leaves only a ring of it
    // showing. The one-pixel floor keeps that ring on tiny heads.
    canvas.FillCircle(c, lay.radius, OutlineOf(base));
    canvas.FillCircle(c, lay.radius - outline,
                      Paint::Radial(c + Vec2{-lay.radius * 0.3f, -lay.radius * 0.35f}, lay.radius * 1.25f,
                                    Lighten(base, 0.3f), Darken(base, 0.12f)));
    if (skin.pattern == P::Rainbow) {
        // The rainbow skin's head sweeps through the hues its body cycles through.
        canvas.Save();
        canvas.SetBlend(Blend::Atop);
        const float r = lay.radius - outline;
        canvas.FillCircle(c, r,
                          Paint::Linear(c + Vec2{-r, -r}, c + Vec2{r, r},
                                        {{0.0f, FromHsv(350, 0.62f, 1)},
                                         {0.35f, FromHsv(50, 0.62f, 1)},
                                         {0.65f, FromHsv(170, 0.62f, 1)},
                                         {1.0f, FromHsv(270, 0.62f, 1)}}));
        // The hue sweep has just covered the radial shading, so the roundness is put back here.
        DrawRoundShading(canvas, c, r, 0.3f);
        canvas.Restore();
    }
    DrawGloss(canvas, c, lay.radius - outline, 0.5f);

    EyeLook look;
    look.style = EyeStyle::Round;
    // Negative y is up, which is forward in this drawing, so after the turn the worm looks where
    // it is heading.
    look.look = {0.0f, -0.55f};
    DrawEyes(canvas, c + Vec2{0.0f, lay.eyeY}, lay.eyeSpacing, lay.eyeRadius, look);
    DrawBlush(canvas, c + Vec2{-lay.radius * 0.6f, lay.radius * 0.2f}, lay.radius * 0.24f);
    DrawBlush(canvas, c + Vec2{lay.radius * 0.6f, lay.radius * 0.2f}, lay.radius * 0.24f);
    DrawMouth(canvas, c + Vec2{0.0f, lay.radius * 0.3f}, lay.radius * 0.62f, MouthStyle::Smile);
    // Drawn upright (forward = up); turn it so forward is +x.
    return RotateQuarterTurns(img, 1);
}

engine::Image WormBodyStrip(int skinId, int length, int thickness) {
    const Skin& skin = SkinAt(skinId);
    length = CheckSize(length, 4, __func__);
    thickness = CheckSize(thickness, 4, __func__);
    engine::Image img(length, thickness);
    Canvas canvas(img);
    const float L = static_cast<float>(length), T = static_cast<float>(thickness);
    // This opaque base must come first, since both DrawPattern and the shading use Atop. It also
    // shows through wherever a pattern is transparent.
    canvas.Clear(skin.primary);
    DrawPattern(canvas, skin, skinId, L, T);
    // Round shading across the body: light band above the middle, darker towards the edges.
    const Color lit = WithAlpha(palette::kWhite, 0.32f);
    // The zero-alpha colours keep the tint they fade from, so only the opacity changes along each
    // gradient.
    const Color clear = WithAlpha(palette::kWhite, 0.0f);
    const Color shade = WithAlpha(palette::kDeepIndigo, 0.42f);
    const Color clearShade = WithAlpha(palette::kDeepIndigo, 0.0f);
    canvas.Save();
    canvas.SetBlend(Blend::Atop);
    // Both gradients run across the thickness only, so every column is shaded alike and the strip
    // still tiles. White is strongest at 28% of the thickness; the dark one starts at 55% and
    // grows to the lower edge.
    canvas.Fill(Paint::Linear(
        {0, 0}, {0, T}, {{0.0f, WithAlpha(palette::kDeepIndigo, 0.2f)}, {0.28f, lit}, {0.5f, clear}, {1.0f, clear}}));
    canvas.Fill(Paint::Linear({0, 0}, {0, T}, {{0.0f, clearShade}, {0.55f, clearShade}, {1.0f, shade}}));
    canvas.Restore();
    // Dark edges are the body's outline once drawn as a strip.
    const float edge = std::max(1.0f, T * 0.07f);
    const Color ink = OutlineOf(skin.pattern == P::Rainbow ? Rgb(0x7A5CFF) : skin.primary);
    // Drawn after the shading so that the ink keeps its full colour. Only the long sides get it: a
    // line at the ends would show as a bar wherever two strips meet.
    canvas.FillRect({0, 0, L, edge}, ink);
    canvas.FillRect({0, T - edge, L, T}, ink);
    return img;
}

engine::Image WormSegment(int skinId, int size) {
    const Skin& skin = SkinAt(skinId);
    size = CheckSize(size, 8, __func__);
    // Twice as long as it is thick, so that the pattern, which scales with both, keeps its
    // proportions.
    const engine::Image strip = WormBodyStrip(skinId, size * 2, size);
    engine::Image img(size, size);
    Canvas canvas(img);
    const float s = static_cast<float>(size);
    const Vec2 c{s * 0.5f, s * 0.5f};
    const float r = s * 0.43f;
    const float outline = std::max(1.0f, s * 0.035f);
    // A square slice of the strip, squeezed to fit inside the outline ring.
    canvas.DrawImageScaled(strip, Rect{-s * 0.5f, c.y - r, s * 1.5f, c.y + r});
    canvas.SetBlend(Blend::Erase);
    // The distance is negated, so the filled area is everything outside the inner disc, and in
    // Erase mode that clears it. At size 100 a disc of radius 39.5 remains.
    canvas.FillSdf(
        Rect{0, 0, s, s}, [&](Vec2 p) { return -sdf::Circle(p, c, r - outline); }, palette::kWhite);
    canvas.SetBlend(Blend::Behind);
    // Painting behind the disc lets the ink show only where the strip was erased, which leaves a
    // ring from 39.5 to 43 at size 100. The violet for the rainbow skin is the same as in
    // WormBodyStrip; keep the two equal so that outlines match.
    canvas.FillCircle(c, r, OutlineOf(skin.pattern == P::Rainbow ? Rgb(0x7A5CFF) : skin.primary));
    // The shading has to lie on top of the body, so normal blending comes back before it is drawn.
    canvas.SetBlend(Blend::Over);
    DrawRoundShading(canvas, c, r, 0.25f);
    return img;
}

}  // namespace content::art
