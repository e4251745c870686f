#pragma once
// Pictures of the reward screens, drawn in code the first time they are shown: the prize wheel
// (eight wedges, a gold rim with bulbs, slot i centred i x 45 degrees clockwise from the top), its
// pointer and hub, the eggs of the egg bank and the crack over a full one, the level track's step
// markers, and the icons of wardrobe prizes.

#include "engine/render/sprite.h"
#include "game/data/types.h"

namespace game::rewards_art {

inline constexpr int kWheelSize = 840;
inline constexpr int kEggWidth = 420;
inline constexpr int kEggHeight = 520;
inline constexpr int kEggVariants = 5;

engine::Sprite Wheel();
engine::Sprite WheelPointer();
engine::Sprite WheelHub();
// The egg of egg-bank picture `variant` (0..kEggVariants-1: plain, spotted, striped, starred, golden).
engine::Sprite Egg(int variant);
// A jagged crack across the egg, drawn over it when the egg is full.
engine::Sprite EggCrack();
// A step marker of the level track: a grey ring (not passed) or a gold one with a tick (passed).
engine::Sprite TrackNode(bool passed);
// A soft light ray burst behind a prize.
engine::Sprite Rays();

// The icon of a wardrobe item: the data texture's when the art code registered it, else drawn.
engine::Sprite ItemIcon(TypeEquipment type, int id);
// The plain coin icon and the wheel's coin pile.
engine::Sprite CoinIcon();
engine::Sprite CoinIconLuckyWheel();

}  // namespace game::rewards_art
