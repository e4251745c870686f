#pragma once
// CoinBoard: the coin ranking of Treasure matches, laid out like the score board. The made-up
// players open on a gentle slope (the leader 500–595 coins, each next one 5 or 10 fewer, never
// below 0) and pick up a few coins now and then; the player's entry follows the match's coins.

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/text.h"
#include "game/hud/leader_board.h"

namespace game {

struct PlayerCoin {
    std::string name;
    int coin = 0;
};

class CoinBoard : public LeaderBoard {
public:
    static constexpr int kMaxStartCoins = 1000;

    void Start() override;
    void Update() override;

    void Init() override;
    void UpdateScore() override;
    void UpdateText() override;
    int PlayerRank() const override;

    // The starting coins of the entry below one with `above`: 5 or 10 fewer, within 0..1000.
    static int NextStartCoins(int above);

    int numberInArena = 0;
    std::vector<std::shared_ptr<PlayerCoin>> playerCoins;
    engine::Handle<engine::ui::Text> nameBoard;  // rank and name column
    engine::Handle<engine::ui::Text> coinBoard;  // coin column
    std::string nameBoardstr;
    std::string coinBoardstr;
    std::shared_ptr<PlayerCoin> playerSlot;

private:
    int CurrentPlayerCoins() const;
};

}  // namespace game
