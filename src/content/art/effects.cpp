/*
 * Builds shadows, glows and outlines from a picture's alpha, and also turns, resizes and shades
 * pictures. The first three share one path: copy the alpha into a float mask, shift, blur or grow
 * that mask, then composite a single colour behind the picture. Because the mask is a separate
 * copy, writing to the image never feeds back into the effect. The two shading helpers instead
 * draw through a caller's Canvas, restoring its state before they return.
 */
#include "content/art/effects.h"

#include <algorithm>
#include <cmath>

namespace content::art {
namespace {

void BlurLine(const float* in, float* out, int count, int stride, int radius) {
    // Running sum over a window of 2r+1 samples; outside the picture counts as zero.
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    float sum = 0.0f;
    for (int i = 0; i <= radius && i < count; ++i) sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        // Repeated adding and subtracting can leave the sum slightly below zero, hence the floor.
        out[i * stride] = std::max(0.0f, sum * norm);
        const int add = i + radius + 1;
        const int sub = i - radius;
        if (add < count) sum += in[add * stride];
        if (sub >= 0) sum -= in[sub * stride];
    }
}

// Composites a single colour with per-pixel alpha `mask` behind the picture.
void CompositeBehind(engine::Image& image, const std::vector<float>& mask, const Color& color) {
    Canvas canvas(image);
    // Behind keeps the picture's own pixels on top, so the mask may cover the shape itself as well
    // as its surroundings.
    canvas.SetBlend(Blend::Behind);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float m = mask[static_cast<std::size_t>(y) * image.width + x];
            if (m > 0.0f) canvas.BlendPixel(x, y, color, m);
        }
    }
}

}  // namespace

void BoxBlur(std::vector<float>& values, int width, int height, int radius, int passes) {
    // A radius of zero leaves the values unchanged, which gives a shadow with an unblurred edge.
    if (radius <= 0 || width <= 0 || height <= 0 || values.size() < static_cast<std::size_t>(width) * height) return;
    std::vector<float> tmp(values.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width;
            BlurLine(values.data() + row, tmp.data() + row, width, 1, radius);
        }
        // Columns are read from tmp back into values with a stride of one row, so every pass ends
        // with its result in place for the next.
        for (int x = 0; x < width; ++x) BlurLine(tmp.data() + x, values.data() + x, height, width, radius);
    }
}

std::vector<float> AlphaOf(const engine::Image& image) {
    std::vector<float> a(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = image.rgba[i * 4 + 3] / 255.0f;
    return a;
}

void AddDropShadow(engine::Image& image, float dx, float dy, int blurRadius, const Color& color) {
    if (image.Empty()) return;
    const std::vector<float> alpha = AlphaOf(image);
    std::vector<float> shadow(alpha.size(), 0.0f);
    // Shift with bilinear weights so fractional offsets stay smooth.
    const int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
    const float fx = dx - static_cast<float>(ix), fy = dy - static_cast<float>(iy);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float v = 0.0f;
            const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            // Each target pixel gathers from the four source pixels around its shifted position.
            // With dx = 2.25, ix is 2 and fx 0.25, so x - 2 weighs 0.75 and x - 3 weighs 0.25.
            // Using floor keeps fx in 0..1 for negative offsets too.
            const int sx[4] = {x - ix, x - ix - 1, x - ix, x - ix - 1};
            const int sy[4] = {y - iy, y - iy, y - iy - 1, y - iy - 1};
            for (int k = 0; k < 4; ++k) {
                if (sx[k] >= 0 && sy[k] >= 0 && sx[k] < image.width && sy[k] < image.height)
                    v += w[k] * alpha[static_cast<std::size_t>(sy[k]) * image.width + sx[k]];
            }
            shadow[static_cast<std::size_t>(y) * image.width + x] = v;
        }
    }
    BoxBlur(shadow, image.width, image.height, blurRadius);
    CompositeBehind(image, shadow, color);
}

void AddGlow(engine::Image& image, int blurRadius, const Color& color, float strength) {
    if (image.Empty()) return;
    std::vector<float> glow = AlphaOf(image);
    BoxBlur(glow, image.width, image.height, blurRadius);
    // Blurring thins the alpha near the edge; strength scales it back up, so 0.3 at strength 2
    // becomes 0.6, and the cap stops full coverage from overshooting.
    for (float& g : glow) g = std::min(1.0f, g * strength);
    CompositeBehind(image, glow, color);
}

void AddOutline(engine::Image& image, float width, const Color& color) {
    if (image.Empty() || width <= 0.0f) return;
    const std::vector<float> alpha = AlphaOf(image);
    struct Tap {
        int dx, dy;
        float weight;  // width minus distance
    };
    std::vector<Tap> taps;
    // A source pixel with alpha a has its edge about (a - 0.5) px beyond its centre, so a pixel d
    // away from it is covered by the outline by clamp(width + a - d).
    const int r = static_cast<int>(std::ceil(width + 1.0f));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // Alpha is at most 1, so a tap at distance width + 1 or more could contribute nothing.
            if (d < width + 1.0f) taps.push_back({dx, dy, width - d});
        }
    }
    std::vector<float> grown(alpha.size(), 0.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                const int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
                const float a = alpha[static_cast<std::size_t>(sy) * image.width + sx];
                if (a <= 0.0f) continue;
                // The strongest neighbour wins rather than a sum, so overlapping sources do not
                // thicken the edge. At width 2, an opaque source offset by (2, 1) is 2.24 away and
                // gives 0.76. The second factor fades sources below half alpha, so faint pixels do
                // not grow a solid outline.
                best = std::max(best, std::clamp(t.weight + a, 0.0f, 1.0f) * std::min(1.0f, a * 2.0f));
                if (best >= 1.0f) break;
            }
            grown[static_cast<std::size_t>(y) * image.width + x] = best;
        }
    }
    CompositeBehind(image, grown, color);
}

engine::Image RotateQuarterTurns(const engine::Image& image, int turns) {
    // The remainder of a negative number is negative in C++, so adding 4 brings -1 to 3.
    turns = ((turns % 4) + 4) % 4;
    if (turns == 0) return image;
    const int w = image.width, h = image.height;
    engine::Image out = (turns == 2) ? engine::Image(w, h) : engine::Image(h, w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx = 0, ny = 0;
            // In a 3 by 2 picture one turn sends the top-left pixel to (1, 0), the new top-right
            // corner; three turns send it to (0, 2), the bottom-left.
            if (turns == 1) {
                nx = h - 1 - y;
                ny = x;
            } else if (turns == 2) {
                nx = w - 1 - x;
                ny = h - 1 - y;
            } else {
                nx = y;
                ny = w - 1 - x;
            }
            std::copy_n(image.Pixel(x, y), 4, out.Pixel(nx, ny));
        }
    }
    return out;
}

engine::Image Resized(const engine::Image& image, int width, int height) {
    engine::Image out(std::max(width, 0), std::max(height, 0));
    if (out.Empty() || image.Empty()) return out;
    Canvas canvas(out);
    canvas.DrawImageScaled(image, Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    return out;
}

void DrawGloss(Canvas& canvas, Vec2 centre, float radius, float strength) {
    canvas.Save();
    canvas.SetBlend(Blend::Atop);
    // Moving the origin to the highlight's centre before rotating makes the ellipse tilt about
    // itself instead of swinging around the canvas origin.
    canvas.Translate(centre.x - radius * 0.28f, centre.y - radius * 0.45f);
    canvas.Rotate(-0.45f);
    const Color top = WithAlpha(palette::kWhite, strength);
    // Fading to transparent white, not transparent black, keeps the straight-alpha gradient from
    // greying on its way out.
    const Color bottom = WithAlpha(palette::kWhite, 0.0f);
    const Vec2 radii{radius * 0.52f, radius * 0.27f};
    canvas.FillEllipse({0.0f, 0.0f}, radii, Paint::Linear({0.0f, -radii.y}, {0.0f, radii.y * 1.1f}, top, bottom));
    canvas.Restore();
    // A small sparkle dot makes the highlight read as glossy rather than flat.
    canvas.Save();
    // The restore above dropped both Atop and the tilt, so the blend is set again and the dot is
    // placed in the caller's coordinates.
    canvas.SetBlend(Blend::Atop);
    canvas.FillCircle({centre.x + radius * 0.28f, centre.y - radius * 0.55f}, radius * 0.075f,
                      WithAlpha(palette::kWhite, std::min(1.0f, strength * 1.3f)));
    canvas.Restore();
}

void DrawRoundShading(Canvas& canvas, Vec2 centre, float radius, float strength) {
    canvas.Save();
    canvas.SetBlend(Blend::Atop);
    const Color light = WithAlpha(palette::kWhite, strength * 0.55f);
    const Color dark = WithAlpha(palette::kDeepIndigo, strength);
    const Vec2 lightAt{centre.x - radius * 0.35f, centre.y - radius * 0.4f};
    // The square reaches beyond the circle, and Atop limits the shading to what is already drawn.
    // The two stops at 0.42 swap white for indigo where both are fully transparent, so the tints
    // never mix. That point lies about 0.71 radii from the light's centre.
    canvas.FillRect(Rect::FromCentre(centre, radius * 1.6f, radius * 1.6f),
                    Paint::Radial(lightAt, radius * 1.7f,
                                  {{0.0f, light},
                                   {0.42f, WithAlpha(palette::kWhite, 0.0f)},
                                   {0.42f, WithAlpha(palette::kDeepIndigo, 0.0f)},
                                   {1.0f, dark}}));
    canvas.Restore();
}

}  // namespace content::art
