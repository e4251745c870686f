#pragma once
// BuildMatchHud: the in-match interface of one mode, built into its LevelCanvas. Anchored to
// the screen's corners and edges so it fits both orientations:
//
//   top-left      the ranking (ScoreBoard in Endless and Time, CoinBoard in Treasure, the
//                 TeamProgress panel in Coop), the power-up bars stacked under it
//   top-right     (the coin counter of the screens' canvas), the minimap under it, the match
//                 timer of Time and Treasure under the minimap (placed by the canvas builder
//                 at kTimerOffset)
//   bottom-right  the two booster buttons shown this match
//
// It sets the match's LeaderBoard and BoosterProgressManager.

#include "engine/math.h"
#include "engine/world.h"
#include "game/data/types.h"

namespace game {

class GameplayManager;

namespace hud_layout {
// Where the canvas builder puts the timer pill: anchored top-right, under the minimap.
inline constexpr engine::Vec2 kTimerAnchor{1, 0};
inline constexpr engine::Vec2 kTimerOffset{-36, 470};
inline constexpr engine::Vec2 kTimerSize{270, 96};
}  // namespace hud_layout

void BuildMatchHud(engine::World& world, engine::Transform* levelCanvas, GameplayManager& match, GameplayMode mode);

}  // namespace game
