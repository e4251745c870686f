/*
 * Turns a click on an upgrade button into one more booster level, paid in gold or by a rewarded
 * ad. Price, duration and the choice of payment are plain functions of level and gold, while the
 * levels live in the player data behind the game manager. Purchase reads the level once and lets
 * IsAdMode pick the branch. The gold branch finishes before it returns; the ad branch leaves the
 * level to a callback.
 */
#include "game/ui/results/booster_purchase.h"

#include <climits>
#include <string>

#include "engine/log.h"
#include "game/ads/ad_manager.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/data/saturating.h"
#include "game/ui/popup_dialog_canvas.h"

namespace game::booster_upgrade {

// A negative level costs the same as level 0. Level 5 gives 5 / 2 = 2 doublings, so 500 becomes
// 2000.
int UpgradePrice(int level) {
    if (level < 0) level = 0;
    const int doublings = level / 2;
    long long price = kFlatPrice;
    for (int i = 0; i < doublings; ++i) {
        price *= 2;
        // Leaving here keeps a huge level from overflowing the long long. Level 45 has 22
        // doublings and still fits at 2,097,152,000; level 46 is the first to hit the cap.
        if (price > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(price);
}

// The remainder of a negative level is never above zero, so such a level is no milestone.
bool IsAdOnlyLevel(int level) { return level % 5 == 4; }

int DurationSeconds(int level) { return SaturatingAdd(SaturatingAdd(level, level), 10); }

// Gold equal to the price still buys with gold.
bool IsAdMode(int level, int gold, int price) { return IsAdOnlyLevel(level) || gold < price; }

int GetLevel(int type) {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->PlayerDataManager().GetBoosterLevel(type) : 0;
}

namespace {
void StoreLevel(int type, int level) {
    if (GameManager* gm = GameManager::Instance()) gm->PlayerDataManager().SetBoosterLevel(type, level);
}
}  // namespace

void Purchase(int type, int price, const engine::Handle<engine::Component>& view, std::function<void()> afterGold,
              std::function<void()> afterAd) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Log::Warning("Booster upgrade: no game manager; the click does nothing");
        return;
    }
    const int level = gm->PlayerDataManager().GetBoosterLevel(type);
    if (!IsAdMode(level, gm->Profile().GetGold(), price)) {
        // Level and gold are both written before afterGold runs, so a refresh there reads the new
        // values.
        StoreLevel(type, SaturatingAdd(level, 1));
        gm->Profile().AddGold(-price, "upgrade_powerup" + std::to_string(type));
        if (afterGold) afterGold();
        return;
    }
    AdManager* ads = AdManager::Instance();
    // This starting value makes a missing ad manager end in the "No Video!" dialog below.
    RewardAdStatus status = RewardAdStatus::NoVideoNoInterstitialReward;
    if (ads) {
        // The reward may come after the view went away: the level is still granted, the refresh
        // only while the view exists.
        status = ads->ShowAdsReward(
            [type, level, view, afterAd](int) {
                // The level was captured by value at the click, so a repeated reward stores the
                // same number instead of adding another level.
                StoreLevel(type, SaturatingAdd(level, 1));
                if (view.Get() && afterAd) afterAd();
            },
            "video_booster_upgrade", true);
    } else {
        engine::Log::Warning("Booster upgrade: no ad manager; no rewarded ad can be shown");
    }
    if (status == RewardAdStatus::NoVideoNoInterstitialReward) {
        if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show("No Video!");
    } else if (status == RewardAdStatus::NoInternet) {
        if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show("No Internet!");
    }
}

}  // namespace game::booster_upgrade
