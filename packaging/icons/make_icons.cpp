// Draws the game's desktop icon with the game's own art: a worm of the first skin curling across
// a night-blue arena tile towards a few glowing food orbs. Every size is drawn at its own
// resolution (not scaled down from the big one), so the outlines stay crisp at 16 pixels too.
//
//   wriggle_icons OUTPUT_FOLDER NAME SIZE...
//
// writes OUTPUT_FOLDER/<SIZE>/NAME.png for each size.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/color.h"
#include "content/art/effects.h"
#include "content/art/items.h"
#include "content/art/skins.h"
#include "engine/image.h"
#include "platform/sdl2/renderer.h"

namespace {

using content::art::Canvas;
using content::art::Color;
using content::art::Paint;
using content::art::Rect;
using content::art::Vec2;
namespace palette = content::art::palette;

// The design is laid out on a 256-unit square; `k` maps units to pixels.
constexpr float kUnits = 256.0f;
constexpr int kSkin = 0;

Vec2 Bezier(const std::array<Vec2, 4>& p, float t) {
    const float u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

// Points spaced `step` apart along the curve, from its start.
std::vector<Vec2> EvenlySpaced(const std::array<Vec2, 4>& curve, float step) {
    std::vector<Vec2> out{curve[0]};
    Vec2 last = curve[0];
    float travelled = 0.0f;
    constexpr int kSamples = 512;
    for (int i = 1; i <= kSamples; ++i) {
        const Vec2 p = Bezier(curve, static_cast<float>(i) / kSamples);
        travelled += content::art::Length(p - last);
        last = p;
        if (travelled >= step) {
            out.push_back(p);
            travelled = 0.0f;
        }
    }
    return out;
}

void DrawScaled(Canvas& canvas, const engine::Image& picture, Vec2 centre, float sizePx) {
    const float h = sizePx * 0.5f;
    canvas.DrawImageScaled(picture, Rect::FromCentre(centre, h, h));
}

engine::Image DrawIcon(int size) {
    const float k = static_cast<float>(size) / kUnits;
    const bool tiny = size <= 24;         // room for the worm only
    const bool simpleHead = size <= 32;  // too small for the head's drawn face

    engine::Image icon(size, size);
    Canvas canvas(icon);
    canvas.Scale(k);
    // The arena tile: a rounded square lit from the top left, with the floor's faint dots.
    const Rect tile{10, 10, 246, 246};
    canvas.FillRoundedRect(tile, 54, palette::kMidnight);
    canvas.FillRoundedRect(tile.Inset(tiny ? 8 : 5), 50,
                           Paint::Radial({92, 76}, 210, {{0.0f, palette::kTwilight},
                                                         {0.55f, palette::kIndigo},
                                                         {1.0f, palette::kNavy}}));
    if (!tiny) {
        canvas.SetBlend(content::art::Blend::Atop);
        canvas.SetAlpha(0.18f);
        canvas.Fill(Paint::Dots(palette::kTransparent, palette::kCream, 22, 2.2f));
        canvas.SetAlpha(1.0f);
        canvas.SetBlend(content::art::Blend::Over);
    }

    // Food orbs ahead of the worm's mouth, each with its glow.
    auto px = [k](Vec2 units) { return units * k; };
    if (!tiny) {
        const engine::Image glow = content::art::Glow(std::max(8, static_cast<int>(std::lround(64 * k))));
        struct Orb {
            Vec2 at;
            int piece;
            float units;
        };
        for (const Orb& orb : {Orb{{206, 70}, 1, 30}, Orb{{214, 122}, 4, 24}, Orb{{186, 196}, 6, 28}}) {
            const int orbPx = std::max(8, static_cast<int>(std::lround(orb.units * k)));
            canvas.SetBlend(content::art::Blend::Add);
            canvas.SetAlpha(0.55f);
            DrawScaled(canvas, glow, px(orb.at), orb.units * 2.2f * k);
            canvas.SetAlpha(1.0f);
            canvas.SetBlend(content::art::Blend::Over);
            DrawScaled(canvas, content::art::Food(content::art::FoodSet::Orbs, orb.piece, orbPx), px(orb.at),
                       static_cast<float>(orbPx));
        }
    }

    // The worm on a layer of its own, so it casts one soft shadow on the floor.
    engine::Image worm(size, size);
    Canvas wormCanvas(worm);
    const std::array<Vec2, 4> curve = tiny ? std::array<Vec2, 4>{Vec2{62, 200}, Vec2{70, 130}, Vec2{110, 128}, Vec2{160, 120}}
                                           : std::array<Vec2, 4>{Vec2{54, 214}, Vec2{28, 132}, Vec2{104, 112}, Vec2{158, 112}};
    const float headUnits = tiny ? 130.0f : 104.0f;
    const float segmentUnits = tiny ? 84.0f : 66.0f;
    std::vector<Vec2> spine = EvenlySpaced(curve, segmentUnits * (tiny ? 0.55f : 0.42f));
    const int headPx = std::max(8, static_cast<int>(std::lround(headUnits * k)));
    const int segmentPx = std::max(8, static_cast<int>(std::lround(segmentUnits * k)));
    const engine::Image segment = content::art::WormSegment(kSkin, segmentPx);
    // Tail first: each segment a little fatter than the one behind it; the head goes on top.
    for (std::size_t i = 0; i + 1 < spine.size(); ++i) {
        const float grow = 0.7f + 0.3f * static_cast<float>(i) / static_cast<float>(std::max<std::size_t>(1, spine.size() - 1));
        DrawScaled(wormCanvas, segment, px(spine[i]), segmentUnits * grow * k);
    }
    if (simpleHead) {
        // At a few pixels the head's face would be all eyes: a plain head with two big eyes reads better.
        const Color skin = content::art::SkinAt(kSkin).primary;
        const Vec2 c = px(curve[3]);
        const float r = headUnits * 0.42f * k;
        wormCanvas.FillCircle(c, r, content::art::OutlineOf(skin));
        wormCanvas.FillCircle(c, r - std::max(1.0f, r * 0.16f), content::art::Lighten(skin, 0.15f));
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 eye = c + Vec2{r * 0.3f, side * r * 0.4f};
            wormCanvas.FillCircle(eye, r * 0.32f, palette::kWhite);
            wormCanvas.FillCircle(eye + Vec2{r * 0.1f, 0}, r * 0.17f, palette::kMidnight);
        }
    } else {
        DrawScaled(wormCanvas, content::art::WormHead(kSkin, headPx), px(curve[3]), headUnits * k);
    }
    content::art::AddDropShadow(worm, 0.0f, std::max(1.0f, 6 * k), std::max(1, static_cast<int>(std::lround(7 * k))));
    canvas.DrawImage(worm, 0, 0);

    // Nothing may stick out of the tile's rounded corners.
    canvas.SetBlend(content::art::Blend::Erase);
    canvas.FillSdf(
        Rect{0, 0, kUnits, kUnits},
        [&tile](Vec2 p) { return -content::art::sdf::RoundedRect(p, tile, 54); }, palette::kWhite);
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: wriggle_icons OUTPUT_FOLDER NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 2048) {
            std::fprintf(stderr, "wriggle_icons: \"%s\" is not an icon size (16 to 2048)\n", argv[i]);
            return 2;
        }
        const std::filesystem::path file = folder / std::to_string(size) / (name + ".png");
        if (!platform::SavePng(DrawIcon(size), file)) return 1;
    }
    return 0;
}
