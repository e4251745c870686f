#pragma once
// UiController: the single owner of the screens, reached through GameManager::uiController. It
// opens the screens for the game flow and the lobby. Besides the screens it holds the loading
// cover (`Loading`), the tutorial hand (`ObjTutHand`), the coin counter over the lobby
// (`textCoinFront`) and the joystick's object (`ObjJoyStick`, which no operation here uses).
//
// CreateUiController builds the start scene's screen canvas "Canvas":
//
//   Canvas                 (Canvas, sortingOrder 10; UiController)
//     Screens              every full screen and popup (each screen's builder adds its own;
//                          showing one moves it last among these, so it draws above the others)
//     CoinFront            the coin counter (hidden while a match is played)
//     TutHand              the tutorial hand (inactive)
//     Loading              the loading cover: the game's name, a spinner, a bar (inactive)
//
// Every Open… operation of the screens in game/ui is defined in ui_controller.cpp: the ways into
// the screens read in one place, and a screen's own file stays about the screen. The reward
// screens stand above ui (game/rewards builds on these screens and this controller), so ui names
// their types only here, forward-declared; their Open… operations are defined in game/rewards
// beside each screen, and ui reaches them only through those calls. The shops (game/shop) stand
// beside the rewards and are reached the same way: OpenShopCharacter and OpenUIEvent are defined
// in game/shop.

#include <functional>

#include "engine/game_object.h"
#include "engine/object.h"
#include "game/data/types.h"

namespace engine {
class World;
}

namespace game {

class UiMainLobby;
class UiLose;
class UiWin;
class UiTop;
class UISelectMode;
class UISelectRole;
class UiProfile;
class UiBoosterUpgrade;
class PopupQuest;
class PopupLastChance;
// --- rewards (game/rewards) ---
class PopupRewardEndGame;
class PopupShowRewards;
class LuckyWheel;
class UIEggLevel;
class EggReward;
class UiProgressReward;
class PopupChestKey;
struct RewardEndGame;
// --- end rewards ---
class UiTopChart;
// --- shop (game/shop) ---
class ShopCharacter;
class UiShopEvent;
// --- end shop ---

class UiController : public engine::Component {
public:
    // Nothing to prepare yet; called when the game starts (game_screens.h).
    void Init() {}
    // Shows (true) or hides (false) the loading cover.
    void OpenLoading(bool isLoading);
    // Shows or hides the tutorial hand.
    void ActiveTutHand(bool isActive);
    // Shows or hides the coin counter drawn over the lobby.
    void ShowCoinFront(bool isShown);

    // Results (win and lose screens).
    void OpenUiLose();
    void OpenUiWin(int gold);
    // The revive offer after a death.
    void OpenPopupLastChance();
    // The quest reward popup; nothing when it is already shown (it keeps its first amount).
    void OpenPopupQuest(int reward);
    void OpenUISelectMode();
    void OpenUiSelectRole();
    void OpenUIProfile();
    void OpenUiBoosterUpgrade();
    // The top chart: its first tab (the global board), then shown over the lobby.
    void OpenUiTopChart();
    // The wardrobe, and the event shop (Init, then shown); defined with them in game/shop.
    void OpenShopCharacter();
    void OpenUIEvent();

    // --- rewards (defined in game/rewards, next to each screen) ---
    // The reward popup; nothing while it is shown (the reward on screen stays).
    void OpenPopupReward(RewardEndGame reward, TypeDialogReward type);
    // The chest-key popup with the track's prize (shown again and set up anew when open).
    void OpenPopupChestKey(RewardEndGame reward);
    void OpenLuckyWheel();
    void OpenUIEggLevel();
    // The egg reward popup; nothing while it is shown.
    void OpenPopupLevelReward(int reward);
    // The level-reward track; `tween` plays the one-second fill of a pending level-up.
    void OpenUiProgressReward(bool tween);
    // The end-of-match reward track counts the match; `then` runs on its Continue (at once when
    // the track is not built).
    void OpenPopupShowRewards(std::function<void()> then);
    // --- end rewards ---

    // The screens (empty until their builder has run).
    engine::Handle<game::UiMainLobby> UiMainLobby;
    engine::Handle<game::UiLose> UiLose;
    engine::Handle<game::UiWin> UiWin;
    engine::Handle<game::UiTop> UiTop;
    engine::Handle<game::UISelectMode> UISelectMode;
    engine::Handle<game::UiProfile> UiProfile;
    engine::Handle<game::UiBoosterUpgrade> UiBoosterUpgrade;
    engine::Handle<game::UISelectRole> UISelectRole;
    engine::Handle<game::PopupQuest> PopupQuest;
    engine::Handle<game::PopupLastChance> PopupLastChance;
    // --- rewards ---
    engine::Handle<game::PopupRewardEndGame> PopupRewardEndGame;
    engine::Handle<game::PopupShowRewards> PopupShowRewards;
    engine::Handle<game::LuckyWheel> LuckeyWheel;
    engine::Handle<game::UIEggLevel> UIEggLevel;
    engine::Handle<game::EggReward> PopupLevelReward;
    engine::Handle<game::UiProgressReward> UiProgressReward;
    engine::Handle<game::PopupChestKey> PopupChestKey;
    // --- end rewards ---
    engine::Handle<game::UiTopChart> UiTopChart;
    // --- shop ---
    engine::Handle<game::ShopCharacter> shopCharater;
    engine::Handle<game::UiShopEvent> UiShopEvent;
    // --- end shop ---

    // Parent of the screens: a full-screen rectangle under the canvas, below the loading cover.
    engine::Handle<engine::GameObject> Screens;
    engine::Handle<engine::GameObject> Loading;
    engine::Handle<engine::GameObject> ObjTutHand;
    engine::Handle<engine::GameObject> textCoinFront;
    engine::Handle<engine::GameObject> ObjJoyStick;
};

// Sorting order of the screens' canvas (the dialog and the waiting overlay sit above it).
inline constexpr int kScreensSortingOrder = 10;

// The start scene's screen canvas with the controller on it; `joystick` becomes ObjJoyStick.
UiController* CreateUiController(engine::World& world, engine::GameObject* joystick = nullptr);

}  // namespace game
