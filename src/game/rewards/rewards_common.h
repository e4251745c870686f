#pragma once
// What every reward screen reaches for: the game's data and profile, ownership of wardrobe
// prizes, the messages and sounds, the rewarded-ad call with its two failure messages, and the
// calendar with its rule for stored times in the future.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/types.h"
#include "game/data/data_assets.h"
#include "game/data/helper.h"

namespace engine::ui {
class Image;
}

namespace game {
class GameManager;
class PlayerDataManager;
class UiController;
}  // namespace game

namespace game::rewards {

GameManager* Gm();
UiController* Ui();
// The player data (null, with one warning per caller, when the game manager is gone).
PlayerDataManager* Data();

bool IsOwned(TypeEquipment type, int id);
void MarkOwned(TypeEquipment type, int id);
void AddGold(int amount, std::string_view source);
int Keys();
void AddKey(int amount, std::string_view source);

void ShowMessage(const char* text);
void PlayButton();
void PlayReward();
void PlaySpin();

// The icon takes its picture's native size, then is scaled (keeping its shape) so that its longer
// side is `box` reference pixels.
void FitIcon(engine::ui::Image& icon, float box);

// AdManager::ShowAdsReward(handler, placement, isAutoLog) with "No Video!" / "No Internet!" for the
// failure answers. Without an ad manager: "No Video!".
RewardAdStatus ShowRewardedAd(std::function<void(int)> handler, std::string_view placement, bool isAutoLog = true);

// Seconds from a stored time until now. A stored time in the future (the calendar was wound
// back) is "not yet due": it answers 0 and, when `repair` is given, calls it with now so the wait
// starts again from the present instead of from a date still to come. `what` names the value in
// the one log line.
long long SecondsSince(LocalTime stored, std::string_view what, const std::function<void(LocalTime)>& repair = {});

}  // namespace game::rewards
