#pragma once
// What the wardrobe and the event shop are made of: their enumerations, the event shop's table
// (assets/data/shop_event.json), and the pictures of every wardrobe item put into the player
// data's lists (SkinList for dressing worms, DataTexture for icons and item tiles).
//
//   game::FillWardrobeLists(gm->PlayerDataManager());   // once, after the data tables are read
//   gm->PlayerDataManager().DataTexture.GetIconSkin(12);  // a coiled worm of skin 12

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/types.h"
#include "game/data/data_assets.h"

namespace game {

class PlayerDataManager;

// The wardrobe's tabs. Note the order differs from TypeEquipment: skins come first on screen.
enum class TypeTabShopCharacter : int { SKIN = 0, FLAG = 1, CUSTOMIZE = 2, MASK = 3 };
inline constexpr int kShopTabCount = 4;
// The category shown on a tab, and the tab of a category.
TypeEquipment EquipmentOfTab(TypeTabShopCharacter tab);
TypeTabShopCharacter TabOfEquipment(TypeEquipment type);

// The wardrobe's behaviour buttons, by their index in ShopSkinHandler::listBtnBehavior.
enum class TypeButtonBehavior : int { SPIN = 0, UNLOCK_BY_COIN = 1, UNLOCK_BY_VIDEO = 2, REMOVE = 3, USE = 4 };
inline constexpr int kBehaviourButtonCount = 5;

// The event shop's items. A FACE item is one part of a face: a column (ids 0..19) or a row
// (ids 20..39, row = id - 20).
enum class TypeItemShopEvent : int { SKIN = 0, MASK = 1, FACE = 2 };
TypeEquipment EquipmentOfEventItem(TypeItemShopEvent type);

struct DataShopEvent {
    TypeItemShopEvent ShopEventType = TypeItemShopEvent::SKIN;
    int ShopId = 0;
    int typeUnlock = 0;         // not read by the event shop
    int numberVideoUnlock = 0;  // only shown on the ad button
    int numberCoinUnlock = 0;
    bool operator==(const DataShopEvent&) const = default;
};

struct ShopEventData {
    std::vector<DataShopEvent> listDataShopEvent;  // in display order
};

// Entries that are not objects or carry a bad field are skipped with one line each; a table
// that is not an object gives an empty list. ShopEventType takes "SKIN"/"MASK"/"FACE" or 0..2.
ShopEventData ParseShopEventData(const nlohmann::json& j, std::string_view source);
// data/shop_event.json; a missing or damaged file gives an empty list and one error line.
ShopEventData LoadShopEventData();

// Fills SkinList (head and body of every skin, the flag cloth of every face) and DataTexture
// (skin, face, pet and mask icons, the three item tiles, the coin icons; the key icons are the
// top bar's). The pictures are
// registered to be drawn the first time they are shown, so this is cheap. Masks stay out of
// SkinList.Heads on purpose: a mask is drawn over the head of the skin it is worn with.
void FillWardrobeLists(PlayerDataManager& data);

}  // namespace game
