#pragma once
// ScoreBoard: the score ranking of Endless and Time matches, six lines under a title:
//
//   Top players (in the arena: 126)        (empty line)
//   1. NoodleKing                          481,250
//   ...
//   5. SirWiggles                          90,215
//   <color=#FFE600>23. YOU</color>         <color=#FFE600>1,280</color>
//
// A player placed sixth or better is highlighted in place; further down, the top five are
// followed by the player's line with its true rank. In Endless the made-up players start on a
// steep slope from 400,000–499,999 down; in the other modes they all start at 0.

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/text.h"
#include "game/data/types.h"
#include "game/hud/leader_board.h"

namespace game {

struct PlayerScore {
    std::string name;
    int score = 0;
};

class ScoreBoard : public LeaderBoard {
public:
    static constexpr int kShownLines = 6;
    static constexpr int kEndlessTopMin = 400000;
    static constexpr int kEndlessTopMax = 499999;

    void Start() override;
    void Update() override;

    void Init() override;
    void UpdateScore() override;
    void UpdateText() override;
    int PlayerRank() const override;

    // The made-up score of the entry below one with `above` (Endless): between a quarter of it
    // and 1000 less, whichever order those two bounds come in.
    static int NextEndlessScore(int above);

    int numberInArena = 0;
    // Every entry, made-up players first and the player's entry appended; sorted after updates.
    std::vector<std::shared_ptr<PlayerScore>> playerScores;
    engine::Handle<engine::ui::Text> nameBoard;   // rank and name column
    engine::Handle<engine::ui::Text> scoreBoard;  // score column
    std::string nameBoardstr;
    std::string scoreBoardstr;
    std::shared_ptr<PlayerScore> playerSlot;
    // The mode the board opens for when no game manager says otherwise.
    GameplayMode gameMode = GameplayMode::Endless;

protected:
    // The player's current match score (0 before the worm exists).
    int CurrentPlayerScore() const;
    GameplayMode CurrentMode() const;

private:
    std::vector<BoardLine> boardLines_;  // the lines of the last rewrite, room kept
};

}  // namespace game
