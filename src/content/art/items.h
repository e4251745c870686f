#pragma once
// Pictures of things in the arena and in the reward screens: food, coins, chests, power-up items,
// the shield glow, keys, gems, obstacles and the soft glow sprite used for lights.

#include <string_view>

#include "engine/image.h"

namespace content::art {

// Three food sets of nine pieces each.
enum class FoodSet { Orbs = 0, Candies = 1, Fruits = 2 };
inline constexpr int kFoodSetCount = 3;
inline constexpr int kFoodPiecesPerSet = 9;
// Piece 0..8 of a set; out-of-range values log a warning and are clamped.
engine::Image Food(FoodSet set, int piece, int size);

engine::Image Coin(int size);
engine::Image Chest(bool open, int size);
engine::Image Key(int size);
engine::Image Gem(int size);

enum class PowerUpKind { Speed, Magnet, Zoom, Double };
inline constexpr int kPowerUpCount = 4;
std::string_view PowerUpName(PowerUpKind kind);
// A round badge with the power-up's symbol.
engine::Image PowerUp(PowerUpKind kind, int size);
// The glowing bubble drawn around an invincible worm's head (mostly transparent in the middle).
engine::Image ShieldRing(int size);
// The golden halo of an invincible worm's head: a bright ring set with four-pointed sparkles,
// see-through in the middle so the face shows.
engine::Image InvincibleAura(int size);

// Rocks (0..2) and crystal clusters (3..5), with a soft shadow baked in.
inline constexpr int kObstacleCount = 6;
engine::Image Obstacle(int variant, int size);

// A soft white radial glow, tinted by the renderer, for point lights and emissive sprites.
engine::Image Glow(int size);

}  // namespace content::art
