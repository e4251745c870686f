#pragma once
// The read-only data assets the player data store holds for the screens: the end-of-match reward
// track, the lucky wheel's table, the wardrobe shop catalogue (JSON tables under assets/data/),
// and the icon and wardrobe sprite lists (pictures registered by the art code).

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "game/data/types.h"

namespace game {

// One wardrobe item handed out as a reward; an item already owned is replaced by gold.
struct RewardEndGame {
    TypeEquipment Type = TypeEquipment::FLAG;
    int Id = 0;
    // Matches needed (reward track) or lifetime spins needed (lucky-wheel milestones).
    int NumberWin = 0;
    int NumberCoinReplace = 0;

    bool operator==(const RewardEndGame&) const = default;
};

// The end-of-match reward track, in order.
struct DataRewardEndGame {
    std::vector<RewardEndGame> Datas;
};

// One slot of the lucky wheel.
struct DataRewardLuckyWheel {
    TypeGift Type = TypeGift::GOLD;
    int IdType = 0;  // item id for item prizes
    int Amount = 0;  // gold for a gold prize
    int NumberCoinReplace = 0;

    bool operator==(const DataRewardLuckyWheel&) const = default;
};

struct DataLuckyWheel {
    // Ad spins allowed per calendar day; also the default of the stored daily counter.
    int NumberSpinDaily = 0;
    std::vector<DataRewardLuckyWheel> ListDataRewrds;  // the slots, in wheel order
    std::vector<RewardEndGame> ListDataReceiveFrees;   // the milestone prizes

    // A slot drawn uniformly from the shared generator; -1 (with an error line) without slots.
    int GetIdLuckyWheel() const;
};

// One entry of the wardrobe shop catalogue.
struct DataShop {
    int idSkin = 0;
    int typeUnlock = 0;  // bit set of TypeUnlockSkin
    int numberVideoUnlock = 0;
    int numberCoinUnlock = 0;
    int levelUnlock = 0;

    bool operator==(const DataShop&) const = default;
};

struct DataShopSkin {
    std::vector<DataShop> listDataShopFlags;
    std::vector<DataShop> listDataShopSkins;
    std::vector<DataShop> listDataShopPets;
    std::vector<DataShop> listDataShopHeads;
};

// Head and body picture of one skin.
struct Wardrobe {
    engine::TextureId head;
    engine::TextureId body;
};

// Pictures that dress a worm, indexed by skin, flag and mask id.
struct SkinList {
    std::vector<Wardrobe> Wardrobes;
    std::vector<engine::TextureId> Flags;
    std::vector<engine::TextureId> Heads;
};

// Icons of wardrobe items, coins and keys. A lookup outside its list gives none.
struct DataTexture {
    std::vector<engine::TextureId> ListIconFlags;
    std::vector<engine::TextureId> ListIconSkins;
    std::vector<engine::TextureId> ListIconPets;
    std::vector<engine::TextureId> ListIconSkills;
    std::vector<engine::TextureId> ListSprBgItemShops;
    std::vector<engine::TextureId> ListIconSprKey;  // [0] collected key, [1] missing key
    engine::TextureId IconCoin;
    engine::TextureId IconCoinLuckyWheel;

    std::optional<engine::TextureId> GetIconFace(int id) const;
    std::optional<engine::TextureId> GetIconSkin(int id) const;
    std::optional<engine::TextureId> GetIconPet(int id) const;
    std::optional<engine::TextureId> GetIconMask(int id) const;
    std::optional<engine::TextureId> GetIconKey(bool isActive) const;
};

// Building the tables from JSON. `source` names the table in log lines. Entries that are not
// objects or hold a field of the wrong kind or an unknown type are skipped with one line each;
// missing fields keep their defaults; a table that is not an object gives an empty asset.
// Enumerated fields take the member name ("SKIN") or its number.
DataRewardEndGame ParseDataRewardEndGame(const nlohmann::json& j, std::string_view source);
DataLuckyWheel ParseDataLuckyWheel(const nlohmann::json& j, std::string_view source);
DataShopSkin ParseDataShopSkin(const nlohmann::json& j, std::string_view source);

// The same from the asset folder: data/reward_end_game.json, data/lucky_wheel.json,
// data/shop_skin.json. A missing or malformed file gives the empty asset and one error line.
DataRewardEndGame LoadDataRewardEndGame();
DataLuckyWheel LoadDataLuckyWheel();
DataShopSkin LoadDataShopSkin();

}  // namespace game
