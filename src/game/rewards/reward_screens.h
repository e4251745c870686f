#pragma once
// Building the reward screens under the controller's Screens, the lobby's reward buttons, and the
// key placer of the matches; ConnectRewardScreens lets the game's flow open them.
//
// The lobby's left column (LobbyRewards): Spin (the lucky wheel), Egg (the egg bank), Rewards
// (the level-reward track) and Daily (the daily gift with its timer label).

#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace engine {
class World;
}

namespace game {

class GameManager;
class UiController;

// The lobby's buttons into the reward screens.
class LobbyRewardButtons : public engine::Component {
public:
    void Start() override;
    void OnClickBtnSpin();
    void OnClickBtnEggLevel();
    void OnClickBtnlevelProgressRw();

    engine::Handle<engine::ui::Button> btnLuckySpin;
    engine::Handle<engine::ui::Button> btnEggLevel;
    engine::Handle<engine::ui::Button> btnUiProgressReward;
};

// Every reward screen and popup (hidden), and the arena key placer on the controller's object.
void BuildRewardScreens(engine::World& world, UiController& controller);
// The reward buttons on the lobby (after the lobby is built).
void BuildLobbyRewardButtons(engine::World& world, UiController& controller);
// Once, when the start scene is put together (after the screens' connection, so a lobby is shown
// before a reward screen opens over it): the chest popup when the lobby is entered with the keys
// it needs, and the level-reward track's fill when a level is up after a level-up.
void ConnectRewardScreens(GameManager& gameManager);

}  // namespace game
