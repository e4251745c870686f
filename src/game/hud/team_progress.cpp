#include "game/hud/team_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/random.h"
#include "engine/world.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/hud/name_generator.h"
#include "game/worm/worm_manager.h"

namespace game {

void TeamProgress::Start() {
    playerScores.clear();
    numberInArena = kMadeUpPlayers;
    if (const auto* coop = dynamic_cast<const GameplayCoop*>(Match())) CoopData = coop->coopData;
    Init();
    UpdateText();
    StylePanel();
}

void TeamProgress::Update() {
    if (engine::Time::FrameCount() % kUpdateFrames != 0) return;
    UpdateScore();
    UpdateText();
    CheckEndGame();
}

void TeamProgress::Init() {
    for (const std::string& name : NameGenerator::GetRandomNames(kMadeUpPlayers))
        playerScores.push_back(std::make_shared<PlayerScore>(PlayerScore{name, 0}));
    // The player plays for a team, outside the made-up list.
    playerSlot = std::make_shared<PlayerScore>(PlayerScore{ProfileHelper::GetPlayerName(), 0});
    if (const auto* coop = dynamic_cast<const GameplayCoop*>(Match())) playerTeam = coop->playerTeam;
    if (engine::ui::Text* name = TxtPlayerName.Get()) name->text = playerSlot->name;
}

void TeamProgress::StylePanel() {
    const int other = playerTeam == 0 ? 1 : 0;
    auto barSprite = [&](int team) {
        const auto& sprites = CoopData.colorProgressBar;
        if (static_cast<std::size_t>(team) < sprites.size() && sprites[static_cast<std::size_t>(team)])
            return engine::Sprite::FromTexture(sprites[static_cast<std::size_t>(team)]);
        return defaultBarSprites[static_cast<std::size_t>(team)];
    };
    // The bars are the teams' own (team A's blue, team B's red, as on the role buttons), and a
    // label is read against its bar: it takes its team's colour, not the player's team colour the
    // worms wear, or a team-B player would read a blue "Your team" over a red bar.
    auto teamColor = [&](int team) {
        engine::Color c = team == 0 ? CoopData.ColorTeamA : CoopData.ColorTeamB;
        c.a = 1;
        return c;
    };
    if (engine::ui::Image* bar = TeamAProgress.Get()) bar->sprite = barSprite(playerTeam);
    if (engine::ui::Text* label = TeamAText.Get()) label->color = teamColor(playerTeam);
    if (engine::ui::Image* bar = TeamBProgress.Get()) bar->sprite = barSprite(other);
    if (engine::ui::Text* label = TeamBText.Get()) label->color = teamColor(other);
}

void TeamProgress::UpdateScore() {
    numberInArena = DriftNumberInArena(numberInArena);
    teamAScore = 0;
    teamBScore = 0;
    for (std::size_t i = 0; i < playerScores.size(); ++i) {
        PlayerScore& entry = *playerScores[i];
        entry.score += 5 * engine::Random::Range(1, 20);
        if (engine::Random::Value() < 0.015f) entry.score += 1000 * engine::Random::Range(1, 6);
        (i % 2 == 0 ? teamAScore : teamBScore) += entry.score;
    }
    if (const WormManager* worm = PlayerWorm()) playerSlot->score = worm->WormStatistic.Score();
    (playerTeam == 0 ? teamAScore : teamBScore) += playerSlot->score;
}

void TeamProgress::UpdateText() {
    const int other = playerTeam == 0 ? 1 : 0;
    auto fill = [](int score) { return std::clamp(static_cast<float>(score) / kTeamLimit, 0.0f, 1.0f); };
    if (engine::ui::Image* bar = TeamAProgress.Get()) bar->fillAmount = fill(TeamScore(playerTeam));
    if (engine::ui::Image* bar = TeamBProgress.Get()) bar->fillAmount = fill(TeamScore(other));
    const int score = playerSlot ? playerSlot->score : 0;
    if (engine::ui::Text* text = TxtPlayerScore.Get()) text->text = std::to_string(score);
    if (engine::ui::Text* text = TxtPlayerPercentage.Get()) text->text = FormatPercentage(score, TeamScore(playerTeam));
}

LevelResult TeamProgress::Decide(int teamA, int teamB, int team) {
    if (teamA < kTeamLimit && teamB < kTeamLimit) return LevelResult::NotDecided;
    const int mine = team == 0 ? teamA : teamB;
    const int theirs = team == 0 ? teamB : teamA;
    return mine > theirs ? LevelResult::Win : LevelResult::Timeout;
}

std::string TeamProgress::FormatPercentage(int playerScore, int teamScore) {
    double share = 0;
    if (teamScore > 0) share = std::clamp(100.0 * playerScore / teamScore, 0.0, 100.0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %.1f%%", share);
    return buffer;
}

void TeamProgress::CheckEndGame() {
    if (ended_) return;
    const LevelResult result = Decide(teamAScore, teamBScore, playerTeam);
    if (result == LevelResult::NotDecided) return;
    ended_ = true;
    if (LevelManager* level = LevelManager::SharedInstance()) level->EndGame(result);
}

}  // namespace game
