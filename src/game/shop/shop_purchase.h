#pragma once
// Buying a wardrobe item for gold as one stored change: the gold goes down and the item becomes
// owned in the same write, so a crash or a kill in the middle of a purchase can never take the
// gold without giving the item, nor give the item for free. The top bar (and, given the
// profile, the gold listeners) hear of the new gold.
//
//   if (game::BuyItemForGold(data, &profile, TypeEquipment::FLAG, 43, 300, "shop_skin")) ...

#include <string_view>

#include "game/data/types.h"

namespace game {

class PlayerDataManager;
class Profile;

// False, with nothing changed, when the gold is short of `price` or the price is negative.
bool BuyItemForGold(PlayerDataManager& data, Profile* profile, TypeEquipment type, int id, int price,
                    std::string_view source);

// Whether a full-screen ad is up (taps on a shop under it must not buy or grant anything).
bool IsAdOnScreen();

}  // namespace game
