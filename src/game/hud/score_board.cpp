#include "game/hud/score_board.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/hud/name_generator.h"
#include "game/data/profile.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {
// a ÷ b rounded down (the slope keeps going below zero the same way it does above).
int FloorDiv(int a, int b) {
    int q = a / b;
    // C++ division rounds towards zero, so -7 / 4 gives -1; the remainder is non-zero and the
    // signs differ, so this lowers it to -2.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
// Highest score first, equal scores keeping their order (as a stable sort does). An insertion
// sort: between two updates the board is nearly in order already, so it takes about one pass,
// and unlike std::stable_sort it needs no scratch buffer every second.
void SortByScore(std::vector<std::shared_ptr<PlayerScore>>& entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        std::shared_ptr<PlayerScore> moving = std::move(entries[i]);
        std::size_t j = i;
        // The strict comparison stops at an equal score, which keeps ties in order. The slot
        // emptied by the move travels up as lower entries shift down, so no null pointer is read.
        for (; j > 0 && entries[j - 1]->score < moving->score; --j) entries[j] = std::move(entries[j - 1]);
        entries[j] = std::move(moving);
    }
}
}  // namespace

void ScoreBoard::Start() {
    numberInArena = engine::Random::Range(kArenaMin, kArenaMax);  // 108..144
    playerScores.clear();
    nameBoardstr.clear();
    scoreBoardstr.clear();
    Init();
    UpdateText();
}

void ScoreBoard::Update() {
    // Frames of game time: a paused match's board (and the crowd it makes up) holds still.
    if (engine::Time::DeltaTime() <= 0 || engine::Time::FrameCount() % kUpdateFrames != 0) return;
    UpdateScore();
    UpdateText();
}

int ScoreBoard::NextEndlessScore(int above) {
    // For 400,000 the bounds are 100,000 and 399,000; for 1,000 they are 250 and 0, so they swap
    // places. At 0 they are 0 and -1,000, so a long slope runs below zero.
    const int quarter = FloorDiv(above, 4);
    const int lower = above - 1000;
    return quarter < lower ? engine::Random::Range(quarter, lower) : engine::Random::Range(lower, quarter);
}

void ScoreBoard::Init() {
    const std::vector<std::string> names = NameGenerator::GetRandomNames(numberInArena);
    const bool endless = CurrentMode() == GameplayMode::Endless;
    int score = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (endless)
            score = k == 0 ? engine::Random::Range(kEndlessTopMin, kEndlessTopMax + 1) : NextEndlessScore(score);
        playerScores.push_back(std::make_shared<PlayerScore>(PlayerScore{names[k], endless ? score : 0}));
    }
    playerSlot = std::make_shared<PlayerScore>(PlayerScore{ProfileHelper::GetPlayerName(), 0});
    playerScores.push_back(playerSlot);
}

void ScoreBoard::UpdateScore() {
    numberInArena = DriftNumberInArena(numberInArena);
    const int playerScore = CurrentPlayerScore();
    for (std::size_t i = 0; i < playerScores.size(); ++i) {
        PlayerScore& entry = *playerScores[i];
        if (playerScores[i] == playerSlot) {
            entry.score = playerScore;
            continue;
        }
        entry.score += 5 * engine::Random::Range(1, 20);
        // Here i is the place after the last sort, so leaders jump more often: 2.5% at i = 0,
        // 1.25% at i = 5 and 0.25% at i = 45.
        if (engine::Random::Value() < 0.025f / (0.2f * static_cast<float>(i) + 1.0f))
            entry.score += 5000 * engine::Random::Range(1, 6);
    }
    SortByScore(playerScores);
}

void ScoreBoard::UpdateText() {
    boardLines_.clear();
    for (const auto& entry : playerScores) boardLines_.push_back({&entry->name, entry->score});
    // WriteColumns gets a zero-based place, which is -1 when PlayerRank finds no player.
    WriteColumns(numberInArena, boardLines_, PlayerRank() - 1, nameBoardstr, scoreBoardstr);
    if (engine::ui::Text* names = nameBoard.Get()) names->text = nameBoardstr;
    if (engine::ui::Text* scores = scoreBoard.Get()) scores->text = scoreBoardstr;
}

int ScoreBoard::PlayerRank() const {
    auto it = std::find(playerScores.begin(), playerScores.end(), playerSlot);
    return it == playerScores.end() || !playerSlot ? 0 : static_cast<int>(it - playerScores.begin()) + 1;
}

int ScoreBoard::CurrentPlayerScore() const {
    const WormManager* worm = PlayerWorm();
    if (worm) return worm->WormStatistic.Score();
    // Once the worm is gone, the player keeps the last score recorded.
    return playerSlot ? playerSlot->score : 0;
}

GameplayMode ScoreBoard::CurrentMode() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->currentGameMode : gameMode;
}

}  // namespace game
