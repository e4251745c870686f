#pragma once
// WormStatistic: one worm's score, coins and kills for one match. A plain record: the worm
// controller makes a fresh one at the start of every match (WormManager::Init).

namespace game {

class WormStatistic {
public:
    // Factor applied by AddScore: 2 while the Score power-up runs.
    int scoreMultiple = 1;
    // Bots killed on this worm's body (only the player's counter is ever raised).
    int Kills = 0;

    int Score() const { return score_; }
    int Coin() const { return coin_; }
    int Multiple() const { return scoreMultiple; }

    // Score += s × scoreMultiple. No lower bound: boosting costs score and may go below 0.
    void AddScore(int s) { score_ += s * scoreMultiple; }
    void AddCoin(int c) { coin_ += c; }
    void SetScoreMultiple(int mul) { scoreMultiple = mul; }
    void AddKills() { ++Kills; }

private:
    int score_ = 0;
    int coin_ = 0;
};

}  // namespace game
