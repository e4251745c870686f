/*
 * Translates the game manager's events into calls on the screens. One function subscribes a
 * handler to each event it needs, and the handlers look the controller up again each time they
 * run, so they hold no pointer to a screen between events. The top bar is hidden on a retry or a
 * revive and shown again once the match is decided, before the result screen opens.
 */
#include "game/ui/game_screens.h"

#include "engine/ui/selectable.h"
#include "game/core/game_manager.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

void ShowTopBar(UiController& ui, bool shown) {
    if (UiTop* top = ui.UiTop.Get()) top->Show(shown);
}

}  // namespace

// Call it once per game manager: nothing here unsubscribes, so a second call would run each
// handler twice per event.
void ConnectGameScreens(GameManager& gameManager) {
    GameManager* gm = &gameManager;  // the events die with the game manager
    gm->OnGameStarting.Subscribe([gm] {
        if (UiController* ui = gm->uiController.Get()) ui->Init();
    });
    gm->OnLevelLoading.Subscribe([gm] {
        if (UiController* ui = gm->uiController.Get()) ui->OpenLoading(true);
    });
    gm->OnLevelLoaded.Subscribe([gm](LevelManager&) {
        UiController* ui = gm->uiController.Get();
        if (!ui) return;
        ui->OpenLoading(false);
        if (UiMainLobby* lobby = ui->UiMainLobby.Get()) {
            lobby->Show(true, true);
            // Whatever switched the Play button off before, a freshly loaded level brings it back
            // together with the lobby.
            if (engine::ui::Button* play = lobby->BtnPlay()) play->gameObject()->SetActive(true);
        }
        ui->ShowCoinFront(true);
    });
    gm->OnMatchRetry.Subscribe([gm] {
        UiController* ui = gm->uiController.Get();
        if (!ui) return;
        if (UiMainLobby* lobby = ui->UiMainLobby.Get()) lobby->ShowAniHide();
        ui->ShowCoinFront(false);
        ShowTopBar(*ui, false);
    });
    // Uses the same cover as level loading, and the flag both raises and drops it.
    gm->OnMatchCovered.Subscribe([gm](bool covered) {
        if (UiController* ui = gm->uiController.Get()) ui->OpenLoading(covered);
    });
    gm->OnMatchStarted.Subscribe([gm] {
        if (UiController* ui = gm->uiController.Get()) ui->ShowCoinFront(true);
    });
    gm->OnMatchDecided.Subscribe([gm](LevelResult) {
        if (UiController* ui = gm->uiController.Get()) ShowTopBar(*ui, true);
    });
    gm->OnMatchRevived.Subscribe([gm] {
        if (UiController* ui = gm->uiController.Get()) ShowTopBar(*ui, false);
    });
    gm->OnStateEntered.Subscribe([gm](GameState state) {
        if (state != GameState::END_GAME) return;
        if (UiController* ui = gm->uiController.Get()) ui->ActiveTutHand(false);
    });
    gm->OnMatchEnded.Subscribe([gm](LevelResult result, int /*level*/) {
        UiController* ui = gm->uiController.Get();
        if (!ui) return;
        // Exactly one screen opens per decided result; NotDecided opens none.
        switch (result) {
            case LevelResult::Win: ui->OpenUiWin(0); break;
            // A death first offers the revive; declining it leads to the lose screen.
            case LevelResult::Lose: ui->OpenPopupLastChance(); break;
            case LevelResult::Timeout: ui->OpenUiLose(); break;
            case LevelResult::NotDecided: break;
        }
    });
}

}  // namespace game
