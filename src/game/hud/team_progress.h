#pragma once
// TeamProgress: the Coop panel. Two bars fill towards the team limit of 500,000 points; under
// them the player's name, score and share of the team's points. The teams' points are made up
// (120 made-up players, even places for team 0, odd ones for team 1) plus the player's real
// score for the player's team. The first bar is always the player's team, in its bar and label
// colour and filled with its points; the second is the other team. The colours are the palette's
// (game/data/color_palette.h): team A's teamA (Classic: blue), team B's teamB (Classic: red); the
// player's name takes its selfText. A palette changed in the settings restyles the panel within
// ColorSettings::kPollFrames frames.
//
// The panel decides the match: once either team passes 499,999 points the match ends, won
// when the player's team has strictly more points, otherwise by Timeout (a tie included).

#include <array>
#include <string>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/color_palette.h"
#include "game/data/types.h"
#include "game/hud/score_board.h"
#include "game/match/gameplay_modes.h"

namespace game {

class TeamProgress : public ScoreBoard {
public:
    static constexpr int kTeamLimit = 500000;
    static constexpr int kMadeUpPlayers = 120;

    void Start() override;
    void Update() override;

    void Init() override;
    void UpdateScore() override;
    void UpdateText() override;

    // The outcome once a team total passes the limit (NotDecided before).
    static LevelResult Decide(int teamAScore, int teamBScore, int playerTeam);
    // The player's share of the team's points as shown, e.g. " 12.5%"; " 0.0%" while the team
    // has no points yet (0 of 0) and never outside 0..100.
    static std::string FormatPercentage(int playerScore, int teamScore);
    // Ends the match when Decide says so (once).
    void CheckEndGame();

    int TeamScore(int team) const { return team == 0 ? teamAScore : teamBScore; }

    ::game::CoopData CoopData;
    engine::Handle<engine::ui::Text> TeamAText;
    engine::Handle<engine::ui::Text> TeamBText;
    engine::Handle<engine::ui::Image> TeamAProgress;
    engine::Handle<engine::ui::Image> TeamBProgress;
    int teamAScore = 0;
    int teamBScore = 0;
    engine::Handle<engine::ui::Text> TxtPlayerName;
    engine::Handle<engine::ui::Text> TxtPlayerScore;
    engine::Handle<engine::ui::Text> TxtPlayerPercentage;
    int playerTeam = 0;
    // Bar pictures of team 0 and team 1 in the Classic palette when the team data brings none.
    std::array<engine::Sprite, 2> defaultBarSprites{};

    // The bar picture of `team` (0 or 1) in `palette`.
    engine::Sprite BarSprite(int team, const ColorPalette& palette) const;

private:
    void StylePanel(const ColorPalette& palette);
    bool ended_ = false;
    ColorSettings::Watch watch_;
};

}  // namespace game
