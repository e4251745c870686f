#include "game/rewards/reward_screens.h"

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/hud/ui_art.h"
#include "game/rewards/arena_key.h"
#include "game/rewards/daily_gift.h"
#include "game/rewards/egg_level.h"
#include "game/rewards/level_rewards.h"
#include "game/rewards/lucky_wheel.h"
#include "game/rewards/popup_chest_key.h"
#include "game/rewards/popup_reward_end_game.h"
#include "game/rewards/popup_show_rewards.h"
#include "game/rewards/rewards_art.h"
#include "game/rewards/rewards_common.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/results/match_results.h"
#include "game/ui/ui_controller.h"
#include "sdk/full_screen.h"

namespace game {

void LobbyRewardButtons::Start() {
    if (engine::ui::Button* b = btnLuckySpin.Get()) b->onClick.Subscribe([this] { OnClickBtnSpin(); }, this);
    if (engine::ui::Button* b = btnEggLevel.Get()) b->onClick.Subscribe([this] { OnClickBtnEggLevel(); }, this);
    if (engine::ui::Button* b = btnUiProgressReward.Get())
        b->onClick.Subscribe([this] { OnClickBtnlevelProgressRw(); }, this);
}

void LobbyRewardButtons::OnClickBtnSpin() {
    UiController* ui = rewards::Ui();
    if (LuckyWheel* wheel = ui ? ui->LuckeyWheel.Get() : nullptr) wheel->Show(true, true);
    rewards::PlayButton();
}

void LobbyRewardButtons::OnClickBtnEggLevel() {
    UiController* ui = rewards::Ui();
    if (UIEggLevel* egg = ui ? ui->UIEggLevel.Get() : nullptr) egg->Show(true, true);
    rewards::PlayButton();
}

void LobbyRewardButtons::OnClickBtnlevelProgressRw() {
    if (UiController* ui = rewards::Ui()) ui->OpenUiProgressReward(false);
}

void BuildRewardScreens(engine::World& world, UiController& controller) {
    BuildLuckyWheel(world, controller);
    BuildUIEggLevel(world, controller);
    BuildEggReward(world, controller);
    BuildUiProgressReward(world, controller);
    BuildPopupChestKey(world, controller);
    BuildPopupShowRewards(world, controller);
    BuildPopupRewardEndGame(world, controller);
    AddArenaKeyPlacer(*controller.gameObject());
}

void BuildLobbyRewardButtons(engine::World& world, UiController& controller) {
    using namespace ui_art;
    UiMainLobby* lobby = controller.UiMainLobby.Get();
    if (!lobby) {
        engine::Log::Error("The lobby is not built; its reward buttons are left out");
        return;
    }
    auto* column = Element(world, &lobby->transform(), "LobbyRewards", {0, 0}, {30, 420}, {190, 940});
    auto* buttons = column->gameObject()->AddComponent<LobbyRewardButtons>();
    buttons->btnLuckySpin = lobby_art::RoundIconButton(world, &column->transform(), "Spin", {0.5f, 0}, {0, 0}, 150,
                                                       "purple", "icon:star:128", "SPIN");
    buttons->btnEggLevel = lobby_art::RoundIconButton(world, &column->transform(), "Egg", {0.5f, 0}, {0, 230}, 150,
                                                      "yellow", "icon:coin:128", "EGG");
    // The egg button shows the egg itself.
    if (engine::Transform* icon = buttons->btnEggLevel.Get() ? buttons->btnEggLevel.Get()->transform().Find("Icon")
                                                             : nullptr)
        if (auto* image = icon->gameObject()->GetComponent<engine::ui::Image>()) {
            image->sprite = rewards_art::Egg(0);
            image->preserveAspect = true;
        }
    buttons->btnUiProgressReward = lobby_art::RoundIconButton(world, &column->transform(), "Rewards", {0.5f, 0},
                                                              {0, 460}, 150, "blue", "icon:trophy:128", "REWARDS");
    engine::ui::Button* daily = lobby_art::RoundIconButton(world, &column->transform(), "Daily", {0.5f, 0}, {0, 690},
                                                           150, "green", "icon:gift:128", "");
    auto* timerRect = Element(world, &daily->transform(), "Timer", {0.5f, 1}, {0, 70}, {230, 60});
    AddImage(timerRect, PanelSprite("dark", 230, 60, 20), engine::Color::White(), true)->raycastTarget = false;
    engine::ui::Text* timer = AddText(Fill(world, &timerRect->transform(), "Label"), "Free!", 38, lobby_art::kGold);
    auto* gift = daily->gameObject()->AddComponent<DailyGiftUI>();
    gift->btnReward = daily;
    gift->timer = timer;
}

namespace {

// A pending level-up opens the level-reward track with its fill. Leaving a match for Home shows the
// end-of-match ad while the lobby's level loads, and the ad stops game time: a track opened under
// it would count as shown while nobody can see it, its fill held until the ad goes. So it opens
// once no full-screen ad is up, and its fill then plays in front of the player.
bool LevelUpPending() { return engine::Prefs::GetInt(results::kLevelUpEventKey, 0) != 0; }

engine::Routine OpenLevelTrackOnceSeen(UiController* ui) {
    co_await engine::WaitUntil([] { return !sdk::FullScreenAds::IsShowing(); });
    // Unless it was shown meanwhile; the routine dies with the controller, so `ui` is still there.
    if (LevelUpPending()) ui->OpenUiProgressReward(true);
}

}  // namespace

void ConnectRewardScreens(GameManager& gameManager) {
    GameManager* gm = &gameManager;  // the events die with the game manager
    gm->OnChestKeysReady.Subscribe([gm](int index) {
        const auto& prizes = gm->PlayerDataManager().DataRewardEndGame.Datas;
        if (index < 0 || static_cast<std::size_t>(index) >= prizes.size()) return;
        if (UiController* ui = gm->uiController.Get()) ui->OpenPopupChestKey(prizes[static_cast<std::size_t>(index)]);
    });
    gm->OnLevelLoaded.Subscribe([gm](LevelManager&) {
        // A level-up waits to be shown: the level-reward track fills from the old level. A retry
        // goes straight into its match instead.
        if (gm->retry || !LevelUpPending()) return;
        UiController* ui = gm->uiController.Get();
        if (!ui) return;
        if (sdk::FullScreenAds::IsShowing())
            ui->StartCoroutine(OpenLevelTrackOnceSeen(ui));
        else
            ui->OpenUiProgressReward(true);
    });
}

}  // namespace game
