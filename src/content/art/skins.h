#pragma once
// Worm skins: 40 colour pairs with a pattern each, and the pictures a worm is drawn with.
//
// Orientation: heads face +x (right) at rotation 0, so the renderer rotates the head sprite by
// the worm's heading angle directly. The body strip runs along u (x, the body's length) and
// across v (y, the body's width); it tiles in u.

#include <string_view>

#include "content/art/color.h"
#include "engine/image.h"

namespace content::art {

enum class SkinPattern {
    Plain,
    Bands,
    Pinstripes,
    Dots,
    Chevrons,
    Diamonds,
    Checker,
    Zigzag,
    Rainbow,
    Spots,
    Scales,
    Stars,
    Hearts,
    Split,  // two-tone along the body: primary on top, secondary underneath
};

struct Skin {
    std::string_view name;
    Color primary;
    Color secondary;
    SkinPattern pattern;
};

inline constexpr int kSkinCount = 40;

// The skin with this id; an id outside 0..39 logs a warning and gives skin 0.
const Skin& SkinAt(int id);

// The worm's head: round, outlined, glossy, with a face; faces +x.
engine::Image WormHead(int skinId, int size);
// The body texture for the strip renderer: `length` pixels along the body (tiles seamlessly),
// `thickness` across it, with rounded shading and dark edges as the body outline.
engine::Image WormBodyStrip(int skinId, int length, int thickness);
// One round body segment (a slice of the strip inside an outlined circle), for renderers that
// draw the body as a chain of sprites.
engine::Image WormSegment(int skinId, int size);

// Where the head's face parts sit (in the upright, face-up frame before the quarter turn), so
// masks line up with the eyes.
struct HeadLayout {
    float radius;      // head radius in pixels
    float eyeSpacing;  // distance between eye centres
    float eyeRadius;
    float eyeY;  // eye centre height relative to the head centre (negative = forward)
};
HeadLayout HeadLayoutFor(int size);

}  // namespace content::art
