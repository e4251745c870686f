#pragma once
// The game's flow in the analytics: "tap_to_play" when a match is started, the level's win or
// lose event when the match ends (a timeout counts as a loss).
//
//   game::ConnectGameAnalytics(*gameManager);   // once, when the start scene is put together

namespace game {

class GameManager;

void ConnectGameAnalytics(GameManager& gameManager);

}  // namespace game
