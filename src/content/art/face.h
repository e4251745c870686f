#pragma once
// Cartoon face parts shared by worm heads, flag faces and pets: eyes that look in a direction,
// mouths, brows and blush. Sizes are in the canvas's current units.

#include "content/art/canvas.h"

namespace content::art {

enum class EyeStyle {
    Round,    // white with a pupil and a highlight
    Sparkle,  // big coloured iris with two highlights
    Dot,      // small ink dot with a glint
    Happy,    // closed upward arcs ^ ^
    Sleepy,   // half-closed lids
    Angry,    // round with a slanted lid
    Star,     // golden stars
    Heart,    // pink hearts
    Dizzy,    // crosses
    Oval,     // tall ink ovals with a big glint
};
inline constexpr int kEyeStyleCount = 10;

enum class MouthStyle {
    Smile,
    Grin,    // open D with a tongue
    Open,    // small o
    Tongue,  // smile with the tongue out
    Cat,     // :3
    Flat,
    Teeth,  // wide grin showing teeth
    Smirk,
    Fangs,  // smile with two little fangs
    Wavy,   // nervous
};
inline constexpr int kMouthStyleCount = 10;

struct EyeLook {
    EyeStyle style = EyeStyle::Round;
    Color iris = palette::kInk;  // pupil or iris colour
    Vec2 look{0.0f, 0.0f};       // where the pupils point, length 0..1
    bool leftWink = false;       // left eye drawn as a happy arc
};

// One eye of `radius` at `c`; `mirror` flips slanted styles for the other side.
void DrawEye(Canvas& canvas, Vec2 c, float radius, const EyeLook& look, bool mirror = false);
// A pair of eyes `spacing` apart, centred on `c`.
void DrawEyes(Canvas& canvas, Vec2 c, float spacing, float radius, const EyeLook& look);
void DrawMouth(Canvas& canvas, Vec2 c, float width, MouthStyle style, const Color& ink = palette::kInk);
// Soft pink cheeks.
void DrawBlush(Canvas& canvas, Vec2 c, float radius, const Color& color = palette::kBlush);
// Two brows above eyes at `c` (`spacing` apart); angle > 0 frowns, < 0 worries.
void DrawBrows(Canvas& canvas, Vec2 c, float spacing, float width, float angle, const Color& ink = palette::kInk);

}  // namespace content::art
