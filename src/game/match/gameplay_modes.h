#pragma once
// The four mode controllers. Each starts its match behind a one-second loading cover:
//   GameplayEndless   ends only by the player's death; day and night alternate, obstacles at night
//   GameplayTime      as Endless, plus the match timer (Timeout when it runs out)
//   GameplayTreasure  played at night with the obstacles always out, match timer, chests
//   GameplayCoop      two teams of bots, the player in one of them (its worm is built under its
//                     team's object and wears the team's outline); the team limit decides
//
// Day and night (Endless, Time): every 25–28 s of game time the phase changes; 1.2 s after the
// change the obstacles (the map generator's object) appear for the night or go for the day. The
// cycle runs as long as the controller exists, also through END_GAME and REVIVE.

#include <optional>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/texture.h"
#include "engine/routine.h"
#include "game/data/color_palette.h"
#include "game/match/gameplay_manager.h"
#include "game/match/match_timer.h"

namespace game {

class GameplayEndless : public GameplayManager {
public:
    void StartGameplay() override;
    // Whether the arena is in its night phase (obstacles out).
    bool IsNight() const { return isNight_; }

    // The obstacles' object: hidden by day, shown at night.
    engine::Handle<engine::GameObject> MapGenerator;

private:
    engine::Routine DelayedStartGameplay();
    bool isNight_ = false;
};

class GameplayTime : public GameplayManager {
public:
    void StartGameplay() override;
    bool IsNight() const { return isNight_; }

    engine::Handle<game::Timer> Timer;
    engine::Handle<engine::GameObject> MapGenerator;

private:
    engine::Routine DelayedStartGameplay();
    bool isNight_ = false;
};

class GameplayTreasure : public GameplayManager {
public:
    void StartGameplay() override;

    engine::Handle<game::Timer> Timer;
    engine::Handle<engine::GameObject> MapGenerator;

private:
    engine::Routine DelayedStartGameplay();
};

// Looks of the two Coop teams. The colours are the palette's (game/data/color_palette.h): the
// match puts them here as it starts and when the setting changes during the match.
struct CoopData {
    std::vector<int> teamASkins;  // skins of the bots of team 0
    std::vector<int> teamBSkins;  // skins of the bots of team 1
    engine::Color ColorTeamA;     // outline of the player and of the bots in the player's team
    engine::Color ColorTeamB;     // outline of the other team
    float teamRimWidth = 0;       // the rim in team colour along the bodies (0: the segments' rings)
    std::vector<engine::TextureId> colorProgressBar;
};

class GameplayCoop : public GameplayManager {
public:
    // Takes the team colours of the player's palette, then starts the match.
    void StartGameplay() override;
    // Follows a palette changed in the settings: the teams' colours and every worm's rings.
    void LateUpdate() override;
    // Puts `palette`'s team colours into coopData and onto the worms already dressed.
    void ApplyPalette(const ColorPalette& palette);
    // The team and wardrobe of the bot at `botIndex` of the bots: even positions play for team 0,
    // odd ones for team 1; a random skin of its team's list, a random flag of `flagCount`, no
    // mask, and the player's team colour when it plays for the player's team.
    CoopBotLook PlanBotLook(int botIndex, int flagCount) const;
    std::optional<CoopBotLook> TeamBotLook(int botIndex, int flagCount) const override {
        return PlanBotLook(botIndex, flagCount);
    }

    CoopData coopData;
    // The player's team (0 or 1), chosen in the role selection.
    int playerTeam = 0;
    // The skin of the role chosen in the role selection; -1 keeps the wardrobe's skin.
    int playerSkin = -1;

protected:
    // The player's worm plays among its team: the bots' child of its team.
    engine::Transform* PlayerParent() override;

private:
    engine::Routine DelayedStartGameplay();
    ColorSettings::Watch paletteWatch_;
};

}  // namespace game
