#include "game/scenes/screens_setup.h"

#include "engine/world.h"
#include "game/rewards/reward_screens.h"
#include "game/shop/shop_character.h"
#include "game/shop/shop_event.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/lobby/ui_select_mode.h"
#include "game/ui/lobby/ui_select_role.h"
#include "game/ui/match/match_guide.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/menus/ui_profile.h"
#include "game/ui/menus/ui_top_chart.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/pause/pause_menu.h"
#include "game/ui/popup_quest.h"
#include "game/ui/promo/more_game_panel.h"
#include "game/ui/results/ui_booster_upgrade.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/results/ui_win.h"
#include "game/ui/revive/popup_last_chance.h"
#include "game/ui/ui_controller.h"

namespace game {

void BuildScreens(engine::World& world, UiController& controller) {
    // Order here is the screens' first draw order (a screen that is shown moves to the front).
    (void)world;
    (void)controller;
    BuildUiMainLobby(world, controller);
    BuildUISelectMode(world, controller);
    BuildUISelectRole(world, controller);
    BuildUiLose(world, controller);
    BuildUiWin(world, controller);
    BuildUiBoosterUpgrade(world, controller);
    BuildPopupQuest(world, controller);
    BuildPopupLastChance(world, controller);
    BuildUiTop(world, controller);
    BuildUiProfile(world, controller);
    BuildPopupRateGame(world, controller);
    // Canvases of their own over the match: the guide (tutorial hand, boost hint, footsteps)
    // and the pause button with its overlay.
    BuildMatchGuide(world);
    BuildPauseMenu(world);
    // The reward screens and the lobby's buttons into them.
    BuildRewardScreens(world, controller);
    BuildLobbyRewardButtons(world, controller);
    BuildUiTopChart(world, controller);
    // The cross-promotion panel on the lose screen.
    if (UiLose* lose = controller.UiLose.Get()) BuildLoseScreenPromo(world, &lose->transform());
    // The wardrobe and the event shop.
    BuildShopCharacter(world, controller);
    BuildUiShopEvent(world, controller);
}

}  // namespace game
