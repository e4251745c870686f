/*
 * Fills and styles the two-team panel and ends the match from the totals it keeps. On a fixed
 * frame interval it grows the made-up scores, adds the player's own to one team, writes bars and
 * texts, then tests for the end, so the deciding totals are on screen before EndGame is called.
 * Colours run on a separate interval and are reapplied only when the palette watch reports a
 * change. Both paths depend on the player's team, which is read from the Coop match during Start.
 */
#include "game/hud/team_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/art/ui.h"
#include "engine/random.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/hud/name_generator.h"
#include "game/worm/worm_manager.h"

namespace game {

// The order matters: the list is emptied because Init appends to it, the Coop data must be in
// place before BarSprite looks for team pictures, and Init sets playerTeam before the text and
// colours use it. Poll's answer is ignored here because the panel needs its first styling either
// way.
void TeamProgress::Start() {
    playerScores.clear();
    numberInArena = kMadeUpPlayers;
    if (const auto* coop = dynamic_cast<const GameplayCoop*>(Match())) CoopData = coop->coopData;
    Init();
    UpdateText();
    watch_.Poll();
    StylePanel(watch_.Palette());
}

void TeamProgress::Update() {
    // This stands before the early return so that restyling keeps its own interval. Poll runs only
    // on the frames that pass the modulo test.
    if (engine::Time::FrameCount() % ColorSettings::kPollFrames == 0 && watch_.Poll()) StylePanel(watch_.Palette());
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
    // In a match that is not Coop the cast gives null and playerTeam keeps its value.
    if (const auto* coop = dynamic_cast<const GameplayCoop*>(Match())) playerTeam = coop->playerTeam;
    if (engine::ui::Text* name = TxtPlayerName.Get()) name->text = playerSlot->name;
}

engine::Sprite TeamProgress::BarSprite(int team, const ColorPalette& palette) const {
    // Any team other than 1 uses index 0, so the index stays inside the two default sprites.
    const auto index = static_cast<std::size_t>(team == 1 ? 1 : 0);
    if (palette.id == PaletteId::Classic) {
        const auto& sprites = CoopData.colorProgressBar;
        if (index < sprites.size() && sprites[index]) return engine::Sprite::FromTexture(sprites[index]);
        return defaultBarSprites[index];
    }
    // The other palettes' bars are drawn in their team colours, once per colour and size.
    const engine::Color c = index == 0 ? palette.teamA : palette.teamB;
    const engine::Sprite& like = defaultBarSprites[index];
    const int w = like.valid() ? static_cast<int>(like.size.x) : 320;
    const int h = like.valid() ? static_cast<int>(like.size.y) : 36;
    // The name doubles as the cache key, with each channel rounded to a byte: 320 by 36 in (1,
    // 0.5, 0) gives "hud:team_fill:320:36:FF8000". Looking it up first lets a return to an earlier
    // palette reuse its picture.
    char name[64];
    std::snprintf(name, sizeof name, "hud:team_fill:%d:%d:%02X%02X%02X", w, h, static_cast<int>(c.r * 255 + 0.5f),
                  static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
    if (engine::TextureId known = engine::Textures::Find(name)) return engine::Sprite::FromTexture(known);
    return engine::Sprite::FromImage(content::art::ProgressFill(w, h, content::art::Color{c.r, c.g, c.b, 1}), name);
}

// The widgets go by place, not by team: with playerTeam 1, TeamAProgress shows team 1 and
// TeamBProgress team 0. UpdateText makes the same split, so change both together.
void TeamProgress::StylePanel(const ColorPalette& palette) {
    const int other = playerTeam == 0 ? 1 : 0;
    // A bar is its team's own (team A's colour, team B's colour, as on the role buttons), and a
    // label is read against its bar: it takes its team's colour, not the player's team colour the
    // worms wear, or a team-B player would read team A's colour over team B's bar.
    auto teamColor = [&](int team) { return team == 0 ? palette.teamA : palette.teamB; };
    if (engine::ui::Image* bar = TeamAProgress.Get()) bar->sprite = BarSprite(playerTeam, palette);
    if (engine::ui::Text* label = TeamAText.Get()) label->color = teamColor(playerTeam);
    if (engine::ui::Image* bar = TeamBProgress.Get()) bar->sprite = BarSprite(other, palette);
    if (engine::ui::Text* label = TeamBText.Get()) label->color = teamColor(other);
    if (engine::ui::Text* name = TxtPlayerName.Get()) name->color = palette.selfText;
}

void TeamProgress::UpdateScore() {
    numberInArena = DriftNumberInArena(numberInArena);
    // The totals are summed afresh from the running scores; without this reset earlier points
    // would be counted again on every update.
    teamAScore = 0;
    teamBScore = 0;
    for (std::size_t i = 0; i < playerScores.size(); ++i) {
        PlayerScore& entry = *playerScores[i];
        // Range leaves out its upper end for integers, so this adds 5 to 95 points in steps of 5,
        // and the rarer bonus below 1000 to 5000.
        entry.score += 5 * engine::Random::Range(1, 20);
        if (engine::Random::Value() < 0.015f) entry.score += 1000 * engine::Random::Range(1, 6);
        (i % 2 == 0 ? teamAScore : teamBScore) += entry.score;
    }
    // With no worm the slot keeps its last score, which still counts for the team.
    if (const WormManager* worm = PlayerWorm()) playerSlot->score = worm->WormStatistic.Score();
    (playerTeam == 0 ? teamAScore : teamBScore) += playerSlot->score;
}

void TeamProgress::UpdateText() {
    const int other = playerTeam == 0 ? 1 : 0;
    // The cast avoids integer division: 250,000 points fill 0.5 of the bar. The clamp holds a
    // total that overshoots the limit at 1.
    auto fill = [](int score) { return std::clamp(static_cast<float>(score) / kTeamLimit, 0.0f, 1.0f); };
    if (engine::ui::Image* bar = TeamAProgress.Get()) bar->fillAmount = fill(TeamScore(playerTeam));
    if (engine::ui::Image* bar = TeamBProgress.Get()) bar->fillAmount = fill(TeamScore(other));
    const int score = playerSlot ? playerSlot->score : 0;
    if (engine::ui::Text* text = TxtPlayerScore.Get()) text->text = std::to_string(score);
    if (engine::ui::Text* text = TxtPlayerPercentage.Get()) text->text = FormatPercentage(score, TeamScore(playerTeam));
}

// One update can carry both teams over the limit, so the larger total decides, not who crossed
// first: 510,000 to 505,000 is a Win for team 0 and Timeout for team 1.
LevelResult TeamProgress::Decide(int teamA, int teamB, int team) {
    if (teamA < kTeamLimit && teamB < kTeamLimit) return LevelResult::NotDecided;
    const int mine = team == 0 ? teamA : teamB;
    const int theirs = team == 0 ? teamB : teamA;
    return mine > theirs ? LevelResult::Win : LevelResult::Timeout;
}

std::string TeamProgress::FormatPercentage(int playerScore, int teamScore) {
    double share = 0;
    // Multiplying by 100.0 works in double, so large scores cannot overflow an int: 62,500 of
    // 500,000 gives 12.5. A team total of 0 skips the division.
    if (teamScore > 0) share = std::clamp(100.0 * playerScore / teamScore, 0.0, 100.0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %.1f%%", share);
    return buffer;
}

void TeamProgress::CheckEndGame() {
    if (ended_) return;
    const LevelResult result = Decide(teamAScore, teamBScore, playerTeam);
    if (result == LevelResult::NotDecided) return;
    // Set before the call, so a later or nested check returns at once, even when there is no
    // LevelManager to tell.
    ended_ = true;
    if (LevelManager* level = LevelManager::SharedInstance()) level->EndGame(result);
}

}  // namespace game
