#pragma once
// The one door to the player's persisted data: progress, balances, owned and equipped wardrobe
// items, lucky-wheel and reward counters, settings. Every getter reads the settings store
// (engine::Prefs) and every setter writes it at once; only the level record is cached, so two
// readers always agree.
//
// The game manager owns one PlayerDataManager for the whole run. It also carries the read-only
// data assets the screens look things up in, and the top bar's refresh hook `actionUITop`.

#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "game/data/data_assets.h"
#include "game/data/data_level.h"
#include "game/data/types.h"

namespace game {

class PlayerDataManager {
public:
    PlayerDataManager() = default;
    PlayerDataManager(const PlayerDataManager&) = delete;
    PlayerDataManager& operator=(const PlayerDataManager&) = delete;

    // Reads the JSON tables (reward track, lucky wheel, shop catalogue) from the asset folder.
    // The sprite lists (DataTexture, skinList) are filled by the art code that makes them.
    void LoadDataAssets();

    // --- level record -------------------------------------------------------------------
    // The cached record; read from "DataLevel" on first use. An empty text gives a new record; a
    // damaged one gives a new record and one error line.
    DataLevel& GetDataLevel();
    // Caches the record, stores its JSON, then raises the highest level reached to its level.
    void SetDataLevel(const DataLevel& dataLevel);
    int GetMaxLevelReached() const;
    // Stores the larger of the stored value and currentLevel.
    void SetMaxLevelReached(int currentLevel);

    // --- wardrobe -------------------------------------------------------------------------
    // Flags 0 and 1 and item 0 of every other kind are everyone's; others are owned once set.
    bool GetUnlockSkin(TypeEquipment type, int id) const;
    void SetUnlockSkin(TypeEquipment type, int id);
    int GetIdEquipSkin(TypeEquipment type) const;
    void SetIdEquipSkin(TypeEquipment type, int id);
    int GetNumberWatchVideoSkin(TypeEquipment type, int id) const;
    void SetNumberWatchVideoSkin(TypeEquipment type, int id, int number);

    // --- balances (change them through Profile) ------------------------------------------
    int GetGold() const;
    void SetGold(int count);
    int GetKey() const;
    void SetKey(int count);

    // --- end-of-match reward track ---------------------------------------------------------
    int GetCurrentIndexRewardEndGame() const;
    void SetCurrentIndexRewardEndGame(int index);
    int GetProcessReceiveRewardEndGame() const;
    void SetProcessReceiveRewardEndGame(int number);

    // --- lucky wheel and lobby gift ---------------------------------------------------------
    // Default: DataLuckyWheel.NumberSpinDaily.
    int GetNumberWatchDailyVideo() const;
    void SetNumberWatchDailyVideo(int number);
    bool GetFreeSpin() const;
    void SetFreeSpin(bool isFree);
    int GetNumberWatchVideoSpin() const;
    void SetNumberWatchVideoSpin(int count);
    std::string GetTimeLoginSpinFreeWheel() const;
    void SetTimeLoginSpinFreeWheel(const std::string& time);
    std::string GetTimeLoginSpinVideo() const;
    void SetTimeLoginSpinVideo(const std::string& time);
    std::string GetTimeLoginOpenGift() const;
    void SetTimeLoginOpenGift(const std::string& time);

    // --- settings ---------------------------------------------------------------------------
    bool GetSoundSetting() const;
    void SetSoundSetting(bool isOn);
    bool GetMusicSetting() const;
    void SetMusicSetting(bool isOn);
    bool GetVibrationSetting() const;
    void SetVibrationSettings(bool vibrate);

    // --- counters and choices ---------------------------------------------------------------
    int GetNumberPlay() const;
    void SetNumberPlay(int num);
    // The quests' level, held to 0..kMaxQuestLevel as it is read: a stored value outside (a
    // damaged or edited store) is logged once and taken at the nearer end, so the quests'
    // targets and rewards built from it always fit.
    static constexpr int kMaxQuestLevel = 100000;
    int GetQuestLevel() const;
    void SetQuestLevel(int level);
    // An index at or past the number of backgrounds (default 8) means "rotate".
    int GetBackground() const;
    void SetBackground(int index);
    // Above 2 (default 3) means "rotate".
    int GetFood() const;
    void SetFood(int index);
    int GetBoosterLevel(int type) const;
    void SetBoosterLevel(int type, int level);
    int GetBoosterStartGame(int type) const;
    void SetBoosterStartGame(int type, int number);
    int GetEggLevel() const;
    void SetEggLevel(int level);
    int GetSaveCoin() const;
    void SetSaveCoin(int coin);
    bool IsClaimLevelReward(int level) const;
    void ClaimReward(int level);

    // Skin ids remembered during a match (not persisted); emptied when a match ends.
    void ClearListIdSkin() { listIdSkin.clear(); }
    std::vector<int> listIdSkin;

    // Read-only data assets.
    ::game::DataTexture DataTexture;
    ::game::DataRewardEndGame DataRewardEndGame;
    ::game::DataLuckyWheel DataLuckyWheel;
    ::game::DataShopSkin DataShopSkin;
    ::game::SkinList skinList;

    // The top bar subscribes to refresh its coin or key display; Profile raises it.
    engine::Event<TypeItem> actionUITop;

private:
    std::optional<DataLevel> dataLevel_;
};

// The key of a wardrobe value: prefix, then the type's name, then the id ("DataTypeSkinSKIN12").
std::string EquipmentKey(std::string_view prefix, TypeEquipment type);
std::string EquipmentKey(std::string_view prefix, TypeEquipment type, int id);

}  // namespace game
