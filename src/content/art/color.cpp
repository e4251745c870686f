/*
 * Turns colours between RGBA floats, HSV and bytes, and derives new shades from given ones. The
 * hue and saturation helpers go through ToHsv and back through FromHsv; OutlineOf chains Darken,
 * Saturate and Lerp. The functions share no state, and alpha passes through unclamped until
 * ToRgba8.
 */
#include "content/art/color.h"

#include <algorithm>
#include <cmath>

namespace content::art {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Splits the hue into six 60-degree sectors and adds m to lift the channels to the wanted value.
// Hue 90 at full saturation and value gives hp 1.5, x 0.5 and sector 1, so the result is (0.5, 1,
// 0).
Color FromHsv(float hueDegrees, float saturation, float value, float alpha) {
    float h = std::fmod(hueDegrees, 360.0f);
    if (h < 0.0f) h += 360.0f;
    const float s = Clamp01(saturation);
    const float v = Clamp01(value);
    const float c = v * s;
    const float hp = h / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // A tiny negative hue plus 360 can round to exactly 360, making hp 6; the modulo folds that
    // back to sector 0.
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        default:
            r = c;
            b = x;
            break;
    }
    const float m = v - c;
    return Color{r + m, g + m, b + m, alpha};
}

Color FromHsv(const Hsv& hsv) { return FromHsv(hsv.h, hsv.s, hsv.v, hsv.a); }

Hsv ToHsv(const Color& c) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    Hsv out;
    out.v = maxC;
    out.s = maxC > 0.0f ? delta / maxC : 0.0f;
    out.a = c.a;
    // A grey has no hue, and stopping here avoids dividing by a zero delta.
    if (delta <= 1e-6f) {
        out.h = 0.0f;
    } else if (maxC == c.r) {
        out.h = 60.0f * std::fmod((c.g - c.b) / delta, 6.0f);
    } else if (maxC == c.g) {
        out.h = 60.0f * ((c.b - c.r) / delta + 2.0f);
    } else {
        out.h = 60.0f * ((c.r - c.g) / delta + 4.0f);
    }
    // Only the red case can go negative: (1, 0, 0.5) gives -30, which becomes 330.
    if (out.h < 0.0f) out.h += 360.0f;
    return out;
}

Color Lerp(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Lighten(const Color& c, float amount) {
    const float t = Clamp01(amount);
    return Color{c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a};
}

Color Darken(const Color& c, float amount) {
    const float k = 1.0f - Clamp01(amount);
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}

Color ShiftHue(const Color& c, float degrees) {
    Hsv hsv = ToHsv(c);
    hsv.h += degrees;
    return FromHsv(hsv);
}

Color Saturate(const Color& c, float factor) {
    Hsv hsv = ToHsv(c);
    hsv.s = Clamp01(hsv.s * factor);
    return FromHsv(hsv);
}

Color WithAlpha(const Color& c, float alpha) { return Color{c.r, c.g, c.b, alpha}; }

Color OutlineOf(const Color& fill) {
    Color dark = Saturate(Darken(fill, 0.55f), 1.15f);
    dark = Lerp(dark, palette::kInk, 0.35f);
    // Lerp also mixed alpha, so a translucent fill needs this to get an opaque outline.
    dark.a = 1.0f;
    return dark;
}

Rgba8 ToRgba8(const Color& c) {
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    return Rgba8{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

Color FromRgba8(const std::uint8_t* px) {
    constexpr float k = 1.0f / 255.0f;
    return Color{px[0] * k, px[1] * k, px[2] * k, px[3] * k};
}

}  // namespace content::art
