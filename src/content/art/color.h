#pragma once
// Colours for procedural art: straight (not premultiplied) RGBA in 0..1 floats, plus the helpers
// the generators use to derive shades, and the game's named palette.

#include <cstdint>

namespace content::art {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

// 0xRRGGBB with an optional alpha.
constexpr Color Rgb(std::uint32_t hex, float alpha = 1.0f) {
    return Color{static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

struct Hsv {
    float h = 0.0f;  // degrees, 0..360
    float s = 0.0f;  // 0..1
    float v = 0.0f;  // 0..1
    float a = 1.0f;
};

Color FromHsv(float hueDegrees, float saturation, float value, float alpha = 1.0f);
Color FromHsv(const Hsv& hsv);
Hsv ToHsv(const Color& c);

// Straight component-wise interpolation (t = 0 gives a, t = 1 gives b).
Color Lerp(const Color& a, const Color& b, float t);
// Mixes towards white / black by `amount` (0..1), keeping alpha.
Color Lighten(const Color& c, float amount);
Color Darken(const Color& c, float amount);
// Rotates the hue, keeping saturation and value.
Color ShiftHue(const Color& c, float degrees);
// Scales saturation (1 = unchanged, 0 = grey).
Color Saturate(const Color& c, float factor);
Color WithAlpha(const Color& c, float alpha);
// The colour an outline of a shape filled with `fill` gets: darker, a touch more saturated and
// pulled towards the arena's indigo so every outline in the game reads as one family.
Color OutlineOf(const Color& fill);

// Bytes of a colour with its channels clamped to 0..1.
struct Rgba8 {
    std::uint8_t r, g, b, a;
};
Rgba8 ToRgba8(const Color& c);
Color FromRgba8(const std::uint8_t* px);

// The game's palette: a deep navy/indigo arena, candy-bright food and skins, gold for money,
// cream and teal panels, green/orange buttons. Generators pick from here so pictures agree.
namespace palette {
// Arena and backgrounds.
inline constexpr Color kNavy = Rgb(0x1B1F4B);
inline constexpr Color kIndigo = Rgb(0x2B2F77);
inline constexpr Color kDeepIndigo = Rgb(0x141638);
inline constexpr Color kMidnight = Rgb(0x0E1030);
inline constexpr Color kTwilight = Rgb(0x3D3A8C);
// Candy colours for food and skins.
inline constexpr Color kCherry = Rgb(0xFF4D6D);
inline constexpr Color kTangerine = Rgb(0xFF8C42);
inline constexpr Color kLemon = Rgb(0xFFD93D);
inline constexpr Color kLime = Rgb(0x8BE04E);
inline constexpr Color kMint = Rgb(0x3DDC97);
inline constexpr Color kAqua = Rgb(0x2EC4E6);
inline constexpr Color kSky = Rgb(0x4D96FF);
inline constexpr Color kGrape = Rgb(0x9B5DE5);
inline constexpr Color kBubblegum = Rgb(0xF15BB5);
inline constexpr Color kPeach = Rgb(0xFFB38A);
// Money and rewards.
inline constexpr Color kGold = Rgb(0xFFC83D);
inline constexpr Color kGoldLight = Rgb(0xFFE58A);
inline constexpr Color kGoldDark = Rgb(0xD9891A);
inline constexpr Color kGem = Rgb(0x3FD0FF);
// UI.
inline constexpr Color kCream = Rgb(0xFFF6E5);
inline constexpr Color kCreamShade = Rgb(0xF2DDBB);
inline constexpr Color kTeal = Rgb(0x1FB5A8);
inline constexpr Color kTealDark = Rgb(0x12847D);
inline constexpr Color kButtonGreen = Rgb(0x5BD45B);
inline constexpr Color kButtonOrange = Rgb(0xFF9F1C);
inline constexpr Color kButtonBlue = Rgb(0x3A9BFF);
inline constexpr Color kButtonRed = Rgb(0xFF5A5F);
inline constexpr Color kButtonPurple = Rgb(0xA66CFF);
inline constexpr Color kButtonYellow = Rgb(0xFFD23F);
inline constexpr Color kButtonGrey = Rgb(0xA7AEC2);
// Ink: outlines, pupils, text shadows.
inline constexpr Color kInk = Rgb(0x1E1B3A);
inline constexpr Color kWhite = Rgb(0xFFFFFF);
inline constexpr Color kBlush = Rgb(0xFF7A9A);
inline constexpr Color kShadow = Rgb(0x0B0C24, 0.45f);
inline constexpr Color kTransparent = Color{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace palette

}  // namespace content::art
