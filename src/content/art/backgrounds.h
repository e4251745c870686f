#pragma once
// Arena floor tiles: eight quiet, dark, seamlessly tileable patterns so that worms, food and
// power-ups stand out on top of them.

#include <string_view>

#include "content/art/color.h"
#include "engine/image.h"

namespace content::art {

enum class BackgroundStyle { Hexes, Dots, Waves, Stars, Diamonds, Grid, Bubbles, Triangles };
inline constexpr int kBackgroundCount = 8;

std::string_view BackgroundName(BackgroundStyle style);
// The style's base colour (what the renderer can clear the screen to around the arena).
Color BackgroundBase(BackgroundStyle style);
// A size x size tile that repeats without seams in both directions. Sizes below 16 are raised
// to 16.
engine::Image BackgroundTile(BackgroundStyle style, int size);

}  // namespace content::art
