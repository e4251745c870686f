/*
 * Gives the reward screens one guarded way to the game's shared objects. The calls look up the
 * game manager, sound manager, dialog or ad manager afresh, and when it is gone they answer null,
 * false or zero or have no effect instead of failing. Gold that cannot be paid and a video that
 * cannot be shown are also logged.
 */
#include "game/rewards/rewards_common.h"

#include <algorithm>
#include <chrono>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_manager.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/ui_controller.h"

namespace game::rewards {

GameManager* Gm() { return GameManager::Instance(); }

UiController* Ui() {
    GameManager* gm = Gm();
    return gm ? gm->uiController.Get() : nullptr;
}

PlayerDataManager* Data() {
    GameManager* gm = Gm();
    return gm ? &gm->PlayerDataManager() : nullptr;
}

// Without player data an item counts as not owned.
bool IsOwned(TypeEquipment type, int id) {
    const PlayerDataManager* data = Data();
    return data && data->GetUnlockSkin(type, id);
}

void MarkOwned(TypeEquipment type, int id) {
    if (PlayerDataManager* data = Data()) data->SetUnlockSkin(type, id);
}

void AddGold(int amount, std::string_view source) {
    if (GameManager* gm = Gm())
        gm->Profile().AddGold(amount, source);
    else
        engine::Log::Warning("No game manager: " + std::to_string(amount) + " gold from " + std::string(source) +
                             " is not paid");
}

int Keys() {
    GameManager* gm = Gm();
    return gm ? gm->Profile().GetKey() : 0;
}

void AddKey(int amount, std::string_view source) {
    if (GameManager* gm = Gm()) gm->Profile().AddKey(amount, source);
}

void ShowMessage(const char* text) {
    if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show(text);
}

void PlayButton() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

void PlayReward() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundReward();
}

void PlaySpin() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundSpin();
}

void FitIcon(engine::ui::Image& icon, float box) {
    if (!icon.sprite.valid()) return;
    auto* rect = engine::ui::RectTransform::Ensure(icon.gameObject());
    const engine::Vec2 size = icon.sprite.size;
    const float longer = std::max(size.x, size.y);
    // Scales both sides by the same factor: a 128 x 64 picture in a box of 160 becomes 160 x 80. A
    // sprite of zero size leaves the rectangle as it is, which avoids a division by zero.
    if (longer > 0) rect->sizeDelta = size * (box / longer);
}

// Without an ad manager the handler is dropped uncalled, so callers must go by the returned
// status.
RewardAdStatus ShowRewardedAd(std::function<void(int)> handler, std::string_view placement, bool isAutoLog) {
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        engine::Log::Warning("No ad manager: the rewarded video '" + std::string(placement) + "' cannot be shown");
        ShowMessage("No Video!");
        return RewardAdStatus::NoVideoNoInterstitialReward;
    }
    const RewardAdStatus status = ads->ShowAdsReward(std::move(handler), std::string(placement), isAutoLog);
    if (status == RewardAdStatus::NoVideoNoInterstitialReward) ShowMessage("No Video!");
    if (status == RewardAdStatus::NoInternet) ShowMessage("No Internet!");
    return status;
}

long long SecondsSince(LocalTime stored, std::string_view what, const std::function<void(LocalTime)>& repair) {
    const LocalTime now = Helper::Now();
    // The cast cuts towards zero, so a stored time less than a second ahead still gives 0 and
    // starts no repair.
    const long long elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - stored).count();
    if (elapsed >= 0) return elapsed;
    engine::Log::Warning(std::string(what) + " lies in the future (" + Helper::FormatDateTime(stored) +
                         "); it counts as not yet due" + (repair ? " and the wait starts again now" : ""));
    // `repair` gets the same `now` that was compared; an empty function must not be called, as
    // that would throw.
    if (repair) repair(now);
    return 0;
}

}  // namespace game::rewards
