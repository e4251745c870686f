#pragma once
// Buying booster levels: prices, the milestone levels that only an ad raises, and the purchase
// itself, shared by the booster upgrade screen, the lose screen's strip and the compact panel.
//
// Each booster (BoosterType 0..5) has a stored level; a timed power-up lasts 2 x level + 10 s.
// A level is bought with gold, or by watching a rewarded ad when the gold does not suffice or the
// level is a milestone (4, 9, 14, ...).

#include <functional>

#include "engine/game_object.h"
#include "engine/object.h"

namespace game::booster_upgrade {

inline constexpr int kBoosterCount = 6;
// The compact panel's flat price.
inline constexpr int kFlatPrice = 500;

// Price of the next level on the upgrade screen and the lose screen's strip: 500 x 2^(L div 2)
// (500, 500, 1000, 1000, 2000, ...); the largest int once that passes the 32-bit range.
int UpgradePrice(int level);
// Levels 4, 9, 14, ... are raised by ad only, whatever the gold.
bool IsAdOnlyLevel(int level);
// Seconds an upgradable power-up lasts at `level`.
int DurationSeconds(int level);
// Whether the next level is bought by ad: a milestone level, or gold below the price.
bool IsAdMode(int level, int gold, int price);

// Booster level from the player data (0 without a game manager).
int GetLevel(int type);

// A click on an upgrade button of booster `type` with the view's `price`: the button sound, then
// either the gold purchase (level + 1, gold - price with "upgrade_powerup<type>") followed by
// `afterGold`, or the rewarded ad "video_booster_upgrade" whose reward stores the level read at
// the click + 1 and then runs `afterAd` while `view` still exists. "No Video!" / "No Internet!"
// when no ad can be shown.
void Purchase(int type, int price, const engine::Handle<engine::Component>& view, std::function<void()> afterGold,
              std::function<void()> afterAd);

}  // namespace game::booster_upgrade
