#pragma once
// UiController: the single owner of the screens, reached through GameManager::uiController. It
// opens the screens for the game flow. The screens that exist so far are the loading cover
// (`Loading`), the tutorial hand (`ObjTutHand`), the coin counter over the lobby
// (`textCoinFront`) and the joystick's object (`ObjJoyStick`, which no operation here uses).
//
// CreateUiController builds the start scene's screen canvas "Canvas" with those objects:
//
//   Canvas                 (Canvas, sortingOrder 10; UiController)
//     CoinFront            the coin counter (hidden while a match is played)
//     TutHand              the tutorial hand (inactive)
//     Loading              the loading cover: the game's name, a spinner, a bar (inactive)

#include "engine/game_object.h"
#include "engine/object.h"

namespace engine {
class World;
}

namespace game {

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
