#pragma once
// Pictures only the menus use, drawn in code and registered once per process under their own
// texture names: the on/off switch of the settings, the rating stars, the arena-floor thumbnails
// of the background choice and the cards of the food choice.

#include "engine/render/sprite.h"

namespace game::menus_art {

// A switch track with its knob: green with the knob right when on, grey with it left when off.
engine::Sprite SwitchSprite(bool isOn);
// A key slot still to fill: the key's outline as a dark, see-through silhouette.
engine::Sprite MissingKeySprite();
// A rating star: gold with a glossy face when full, a dim socket when empty.
engine::Sprite StarSprite(bool isFull);
// The thumbnail of floor style `style` (0..7) in a rounded frame; `style` outside the styles is
// the changing choice (four floors in quarters with the turning arrows over them). The chosen
// one has a thick gold frame and a tick badge.
engine::Sprite BackgroundThumbSprite(int style, bool isSelected);
// The card behind a food choice: a pale card, or a gold-framed one when chosen.
engine::Sprite FoodCardSprite(bool isSelected);
// A food style's look for its card: three pieces of set `set` (0..2) in a row; any other value
// is the changing choice (one piece of each set).
engine::Sprite FoodPreviewSprite(int set);

}  // namespace game::menus_art
