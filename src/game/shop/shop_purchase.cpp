/*
 * Turns a purchase into one stored change and then tells the listeners about it. The gold is read
 * once, checked against the price and written back together with the ownership flag, so both new
 * values are stored before any listener runs. The ad check lets the shops ignore taps while an ad
 * covers them.
 */
#include "game/shop/shop_purchase.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/data/helper.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "sdk/ad_overlay.h"
#include "sdk/mediation.h"

namespace game {

bool BuyItemForGold(PlayerDataManager& data, Profile* profile, TypeEquipment type, int id, int price,
                    std::string_view source) {
    const int gold = data.GetGold();
    // A negative price would raise the gold, so it is refused here; a price equal to the gold
    // passes and leaves 0.
    if (price < 0 || gold < price) return false;
    const std::pair<std::string, int> change[] = {
        {std::string(Helper::GOLD), gold - price},
        {EquipmentKey(Helper::DataTypeSkin, type, id), 1},
    };
    // With 500 gold and a price of 300 this stores 200 and the item's flag as 1.
    engine::Prefs::SetInts(change);
    data.actionUITop.Invoke(TypeItem::Coin);
    if (profile) profile->OnAddGold.Invoke();
    engine::Log::Info("Bought " + std::string(ToString(type)) + " " + std::to_string(id) + " for " +
                      std::to_string(price) + " gold (" + std::string(source) + ")");
    return true;
}

bool IsAdOnScreen() { return sdk::Mediation::Get().Showing().has_value() || sdk::overlay::IsFullScreenShown(); }

}  // namespace game
