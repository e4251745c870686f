/*
 * Simulates a coin ranking: Start draws an arena size and a falling list of named entries, and
 * every kUpdateFrames frames Update hands out random coins, sorts and rewrites the two text
 * columns. The player's entry is shared between the list and playerSlot, so it is found by
 * identity wherever sorting moves it. Scores have to be updated before the text, because rank is
 * the position in the list.
 */
#include "game/hud/coin_board.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/world.h"
#include "game/data/profile.h"
#include "game/hud/name_generator.h"
#include "game/worm/worm_manager.h"

namespace game {

void CoinBoard::Start() {
    numberInArena = engine::Random::Range(kArenaMin, kArenaMax);
    playerCoins.clear();
    nameBoardstr.clear();
    coinBoardstr.clear();
    Init();
    UpdateText();
}

void CoinBoard::Update() {
    if (engine::Time::FrameCount() % kUpdateFrames != 0) return;
    UpdateScore();
    UpdateText();
}

int CoinBoard::NextStartCoins(int above) {
    // For 500 above, step is 100 and the draw is 98 or 99, giving 490 or 495. For 5 above, the
    // draw is -1 or 0, and the clamp lifts -5 to 0.
    const int step = above / 5;
    return std::clamp(5 * engine::Random::Range(step - 2, step), 0, kMaxStartCoins);
}

void CoinBoard::Init() {
    const std::vector<std::string> names = NameGenerator::GetRandomNames(numberInArena);
    int coins = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        coins = k == 0 ? 5 * engine::Random::Range(100, 120) : NextStartCoins(coins);
        playerCoins.push_back(std::make_shared<PlayerCoin>(PlayerCoin{names[k], coins}));
    }
    playerSlot = std::make_shared<PlayerCoin>(PlayerCoin{ProfileHelper::GetPlayerName(), 0});
    // Appended with 0 coins, the player stands last until the first sort.
    playerCoins.push_back(playerSlot);
}

void CoinBoard::UpdateScore() {
    numberInArena = DriftNumberInArena(numberInArena);
    const int matchCoins = CurrentPlayerCoins();
    for (std::size_t i = 0; i < playerCoins.size(); ++i) {
        PlayerCoin& entry = *playerCoins[i];
        if (playerCoins[i] == playerSlot) {
            entry.coin = matchCoins;
            continue;
        }
        if (engine::Random::Value() >= 0.5f) continue;
        entry.coin += 5 * engine::Random::Range(0, 2);
        // Past the even chance above, a bonus of 50 to 90 coins has a 2.5% chance at index 0 and
        // 1.25% at index 5.
        if (engine::Random::Value() < 0.025f / (0.2f * static_cast<float>(i) + 1.0f))
            entry.coin += 10 * engine::Random::Range(5, 10);
    }
    // A stable sort keeps tied entries in their former order, so they don't swap places between
    // updates.
    std::stable_sort(playerCoins.begin(), playerCoins.end(),
                     [](const auto& a, const auto& b) { return a->coin > b->coin; });
}

void CoinBoard::UpdateText() {
    std::vector<BoardLine> lines;
    lines.reserve(playerCoins.size());
    for (const auto& entry : playerCoins) lines.push_back({&entry->name, entry->coin});
    // The rank counts from 1 and is 0 when the player has no entry, so the index passed is then
    // -1.
    WriteColumns(numberInArena, lines, PlayerRank() - 1, nameBoardstr, coinBoardstr);
    if (engine::ui::Text* names = nameBoard.Get()) names->text = nameBoardstr;
    if (engine::ui::Text* coins = coinBoard.Get()) coins->text = coinBoardstr;
}

int CoinBoard::PlayerRank() const {
    auto it = std::find(playerCoins.begin(), playerCoins.end(), playerSlot);
    return it == playerCoins.end() || !playerSlot ? 0 : static_cast<int>(it - playerCoins.begin()) + 1;
}

int CoinBoard::CurrentPlayerCoins() const {
    const WormManager* worm = PlayerWorm();
    // Without a worm the entry's last count stands, so the player's coins don't drop to 0.
    if (worm) return worm->WormStatistic.Coin();
    return playerSlot ? playerSlot->coin : 0;
}

}  // namespace game
