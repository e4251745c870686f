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
// The Open… operations of a screen are defined next to that screen (the screen's own .cpp), so
// a screen and the way it is opened read together.

#include "engine/game_object.h"
#include "engine/object.h"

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
class ShopCharacter;
class UiShopEvent;

class UiController : public engine::Component {
public:
    // Nothing to prepare yet; the game manager calls it before its first frame.
    void Init() {}
    // Shows (true) or hides (false) the loading cover.
    void OpenLoading(bool isLoading);
    // Shows or hides the tutorial hand.
    void ActiveTutHand(bool isActive);
    // Shows or hides the coin counter drawn over the lobby.
    void ShowCoinFront(bool isShown);

    // Results (win and lose screens), defined with them.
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
    // The wardrobe, and the event shop (Init, then shown); defined with them in game/shop.
    void OpenShopCharacter();
    void OpenUIEvent();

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
    engine::Handle<game::ShopCharacter> shopCharater;
    engine::Handle<game::UiShopEvent> UiShopEvent;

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
