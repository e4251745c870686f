/*
 * Turns the game manager's state changes and player feedback into calls on the sound manager. The
 * handlers capture nothing and look the manager up at each event, dropping the event when there is
 * none.
 */
#include "game/audio_fx/game_sounds.h"

#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"

namespace game {

// Each call subscribes another set of handlers, so a second call would request every sound twice.
void ConnectGameSounds(GameManager& gameManager) {
    gameManager.OnStateEntered.Subscribe([](GameState state) {
        SoundManager* sound = SoundManager::Instance();
        if (!sound) return;
        switch (state) {
            case GameState::LOBBY: sound->PlayFxSound(GameSound::Lobby); break;
            case GameState::IN_GAME: sound->PlayFxSound(GameSound::BGM); break;
            case GameState::END_GAME: sound->StopFootStep(); break;
            // Leaving IN_GAME has stopped the match music, so it is started again here.
            case GameState::REVIVE:
                sound->PlayFxSound(GameSound::BGM);
                sound->PlaySoundRevive();
                break;
        }
    });
    gameManager.OnPlayerFeedback.Subscribe([](PlayerFeedback feedback) {
        SoundManager* sound = SoundManager::Instance();
        if (!sound) return;
        switch (feedback) {
            case PlayerFeedback::Food: sound->PlaySoundCollectible(TypeSoundIngame::FOOD); break;
            case PlayerFeedback::Item: sound->PlaySoundCollectible(TypeSoundIngame::ITEM); break;
            case PlayerFeedback::Hit: sound->PlaySoundHit(); break;
            case PlayerFeedback::QuestComplete: sound->PlayQuestCompleteSound(); break;
            case PlayerFeedback::PowerupOver: sound->PlaySoundOverTime(); break;
        }
    });
    // Every state but LOBBY stops the match music on exit. The exit must be reported before the
    // next entry, or the music REVIVE starts would be cut off.
    gameManager.OnStateExited.Subscribe([](GameState state) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->StopSound(state == GameState::LOBBY ? GameSound::Lobby : GameSound::BGM);
    });
}

}  // namespace game
