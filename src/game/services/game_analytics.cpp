/*
 * Turns the manager's match events into analytics calls through two handlers that capture nothing,
 * so they hold no reference to the manager; an undecided result logs nothing.
 */
#include "game/services/game_analytics.h"

#include "game/core/game_manager.h"
#include "game/services/analytics.h"

namespace game {

void ConnectGameAnalytics(GameManager& gameManager) {
    gameManager.OnMatchStarting.Subscribe([] { Analytics::LogTapToPlay(); });
    gameManager.OnMatchEnded.Subscribe([](LevelResult result, int level) {
        switch (result) {
            case LevelResult::Win: Analytics::LogEndGameWin(level); break;
            case LevelResult::Lose:
            case LevelResult::Timeout: Analytics::LogEndGameLose(level); break;
            case LevelResult::NotDecided: break;
        }
    });
}

}  // namespace game
