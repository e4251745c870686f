#pragma once
// The music and the sounds of the game's flow, played as the game manager reports it:
//
//   LOBBY      the lobby music while it lasts
//   IN_GAME    the match music from the match's start until the state ends
//   END_GAME   the footsteps stop at once; the match music stops when the state ends
//   REVIVE     the match music again and the revive sound
//
// and the player's feedback: the pick-up sounds of food and power-ups, the hit, the quest done, a power-up running out.
//
// Every call goes through SoundManager::Instance(), so the sound manager is built on first use
// as it is everywhere else.
//
//   game::ConnectGameSounds(*gameManager);   // once, when the start scene is put together

namespace game {

class GameManager;

void ConnectGameSounds(GameManager& gameManager);

}  // namespace game
