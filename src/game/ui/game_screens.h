#pragma once
// The screens follow the game manager's reports: the loading cover while a level loads and
// while a mode sets its match up, the lobby once a level is up, the coin counter and the top bar
// around a match, the tutorial hand put away and the result screen opened when a match ends
// (a win: the win screen; a death: the revive offer first; a timeout: the lose screen).
// Each handler reaches the screens through GameManager::uiController when it runs, so a game
// without screens (a test scene) skips them.
//
//   game::ConnectGameScreens(*gameManager);   // once, when the start scene is put together

namespace game {

class GameManager;

void ConnectGameScreens(GameManager& gameManager);

}  // namespace game
