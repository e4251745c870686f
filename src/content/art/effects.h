#pragma once
// Whole-picture effects: soft drop shadows, glows, sticker outlines, quarter turns, resizing.
// They work on a finished picture (its alpha channel), so any composite shape gets them.

#include <vector>

#include "content/art/canvas.h"
#include "engine/image.h"

namespace content::art {

// Blurs a width*height float buffer in place: `passes` separable box blurs of `radius` pixels
// (three passes come close to a gaussian). Pixels outside count as zero.
void BoxBlur(std::vector<float>& values, int width, int height, int radius, int passes = 3);

// The picture's alpha as floats in 0..1.
std::vector<float> AlphaOf(const engine::Image& image);

// Adds a soft shadow under the picture: its alpha, shifted by (dx, dy), blurred, tinted.
void AddDropShadow(engine::Image& image, float dx, float dy, int blurRadius, const Color& color = palette::kShadow);
// Adds a soft halo of `color` around the picture (a shadow without offset, drawn brighter).
void AddGlow(engine::Image& image, int blurRadius, const Color& color, float strength = 1.0f);
// Adds a solid outline `width` pixels wide around everything opaque (a sticker edge).
void AddOutline(engine::Image& image, float width, const Color& color);

// The picture turned clockwise by `turns` quarter turns (exact pixel moves).
engine::Image RotateQuarterTurns(const engine::Image& image, int turns);
// The picture resampled to w*h (box-filtered when shrinking).
engine::Image Resized(const engine::Image& image, int width, int height);

// A glossy highlight for round things: a soft white crescent in the upper-left of the circle.
void DrawGloss(Canvas& canvas, Vec2 centre, float radius, float strength = 0.6f);
// Shades a shape already drawn (Atop): lighter upper-left, darker lower-right, like a soft
// light from above.
void DrawRoundShading(Canvas& canvas, Vec2 centre, float radius, float strength = 0.35f);

}  // namespace content::art
