/*
 * Holds the small steps the lobby screens share, so that each screen need not look up the managers
 * itself. Every function finds its controller, ad manager or sound manager at the moment of the
 * call and does without it when it is absent. The screen functions go through Controller, while
 * the ad function reports its outcome both on screen and to the caller.
 */
#include "game/ui/lobby/lobby_flow.h"

#include "engine/log.h"
#include "game/ads/ad_manager.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/ui_controller.h"

namespace game::lobby_flow {

UiController* Controller() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->uiController.Get() : nullptr;
}

void ShowTopBar(UiController& ui, bool shown) {
    if (UiTop* top = ui.UiTop.Get()) top->Show(shown);
}

void BackToLobby() {
    UiController* ui = Controller();
    if (!ui) return;
    // The bar and the counter were hidden when the player left the lobby through Play, so both
    // return with it.
    ShowTopBar(*ui, true);
    ui->ShowCoinFront(true);
    if (UiMainLobby* lobby = ui->UiMainLobby.Get()) lobby->Show(true, true);
}

RewardAdStatus ShowRewardedAd(std::function<void(int)> handler, const std::string& placement, bool isAutoLog) {
    // Starting from the no-ad status sends a missing ad manager down the same path as an ad that
    // could not be had: the caller gets this status and the player sees "No Video!".
    RewardAdStatus status = RewardAdStatus::NoVideoNoInterstitialReward;
    if (AdManager* ads = AdManager::Instance())
        status = ads->ShowAdsReward(std::move(handler), placement, isAutoLog);
    else
        engine::Log::Warning("No ad manager to show the rewarded ad '" + placement + "'");
    const char* message = status == RewardAdStatus::NoVideoNoInterstitialReward ? "No Video!"
                          : status == RewardAdStatus::NoInternet                ? "No Internet!"
                                                                                : nullptr;
    // Any other status leaves the message null and shows no dialog.
    if (message)
        if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show(message);
    return status;
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

void OpenProfile() {
    if (UiController* ui = Controller()) ui->OpenUIProfile();
}

void OpenBoosterUpgrade() {
    if (UiController* ui = Controller()) ui->OpenUiBoosterUpgrade();
}

void OpenTopChart() {
    if (UiController* ui = Controller()) ui->OpenUiTopChart();
}

}  // namespace game::lobby_flow
