#include "content/art/flag_banner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/sizes.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"

namespace content::art {
namespace {

// The cloth's pattern, one of four by flag id, so neighbouring flags in the wardrobe differ at a
// glance even when they share a row colour.
enum class ClothPattern { Bands, Diagonal, Dots, Chevrons };


Paint PatternPaint(ClothPattern pattern, const Color& base, float h) {
    const Color light = WithAlpha(Lighten(base, 0.55f), 0.55f);
    switch (pattern) {
        case ClothPattern::Bands:
            // Two light bands along the cloth, a third of the way in from each edge.
            return Paint::Stripes(light, palette::kTransparent, h * 0.5f, 1.5707964f, 0.28f, {0, h * 0.18f});
        case ClothPattern::Diagonal: return Paint::Stripes(light, palette::kTransparent, h * 0.42f, 0.8f, 0.35f);
        case ClothPattern::Dots: return Paint::Dots(palette::kTransparent, light, h * 0.3f, h * 0.07f);
        case ClothPattern::Chevrons: break;
    }
    return Paint::Checker(light, palette::kTransparent, h * 0.25f);
}

}  // namespace

engine::Image FlagBanner(int flagId, int length, int height) {
    length = CheckSize(length, 16, __func__);
    height = CheckSize(height, 16, __func__);
    engine::Image img(length, height);
    if (flagId == 0) return img;
    if (flagId < 0 || flagId >= kFaceCount) {
        engine::Log::Warning("art: flag id " + std::to_string(flagId) + " is outside 0.." +
                             std::to_string(kFaceCount - 1) + "; drawing no flag");
        return img;
    }
    Canvas canvas(img);
    const float w = static_cast<float>(length);
    // The cloth takes the picture's whole height: its long edges are then the trail's own edges,
    // as smooth as the body's outline at any size, not a picture's edge magnified into steps.
    const float top = 0;
    const float h = static_cast<float>(height);
    const Color base = FaceColor(flagId);
    const Color ink = OutlineOf(base);
    const float ow = std::max(1.5f, h * 0.06f);
    const float notch = std::min(w * 0.2f, h * 0.45f);

    // The cloth: held along its left edge, a swallowtail cut into the free end.
    const std::vector<Vec2> cloth = {
        {0, top}, {w - ow, top}, {w - notch, top + h * 0.5f}, {w - ow, top + h}, {0, top + h}};
    canvas.FillPolygon(cloth, ink);
    const std::vector<Vec2> inner = {{ow, top + ow},
                                     {w - ow * 3.2f, top + ow},
                                     {w - notch - ow * 1.2f, top + h * 0.5f},
                                     {w - ow * 3.2f, top + h - ow},
                                     {ow, top + h - ow}};
    canvas.FillPolygon(inner, Paint::Linear({0, top}, {0, top + h}, Lighten(base, 0.18f), Darken(base, 0.12f)));

    canvas.Save();
    canvas.SetBlend(Blend::Atop);
    canvas.FillRect(Rect::FromSize(0, top, w, h), PatternPaint(static_cast<ClothPattern>(flagId % 4), base, h));
    // Folds: soft light and shade across the cloth, as if it ripples in the wind.
    const int folds = 3;
    for (int i = 0; i < folds; ++i) {
        const float x0 = w * (0.12f + 0.3f * static_cast<float>(i));
        canvas.FillRect(Rect::FromSize(x0, top, w * 0.15f, h), Paint::Linear({x0, 0}, {x0 + w * 0.15f, 0},
                                                                             {{0.0f, WithAlpha(palette::kWhite, 0.0f)},
                                                                              {0.5f, WithAlpha(palette::kWhite, 0.22f)},
                                                                              {1.0f, WithAlpha(palette::kInk, 0.18f)}}));
    }
    // The hem where the head holds the flag.
    canvas.FillRect(Rect::FromSize(0, top, ow * 2.5f, h), Darken(base, 0.3f));
    canvas.Restore();

    // The emblem: the flag's face, upright across the cloth.
    const int face = std::max(8, static_cast<int>(h * 0.92f));
    const engine::Image emblem = Face(flagId, face);
    const float half = static_cast<float>(face) * 0.5f;
    canvas.DrawImageScaled(emblem, Rect::FromCentre({w * 0.44f, top + h * 0.5f}, half, half));
    return img;
}

}  // namespace content::art
