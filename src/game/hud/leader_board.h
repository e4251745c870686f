#pragma once
// LeaderBoard: the live ranking in a corner of the match's interface. The entries besides the
// player are made-up players whose numbers grow by random steps once a second; the player's own
// entry follows the real match. Endless and Time show the ScoreBoard, Treasure the CoinBoard,
// Coop the TeamProgress panel. The match's board is GameplayManager::LeaderBoard.
//
// Each board runs by itself: Init and UpdateText before its first frame, then UpdateScore and
// UpdateText on every frame whose number is a multiple of 60.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "game/data/color_palette.h"

namespace game {

class MatchController;
class WormManager;

class LeaderBoard : public engine::Component {
public:
    // Builds the made-up entries and the player's entry.
    virtual void Init() = 0;
    // One step of the ranking (arena figure, every entry, order).
    virtual void UpdateScore() = 0;
    // Puts the ranking on the displays.
    virtual void UpdateText() = 0;
    // The player's 1-based place in the ranking, as the results screen reports it; 0 when the
    // board ranks no player (the Coop panel keeps the player outside its list).
    virtual int PlayerRank() const = 0;

    // Frame cadence of the updates.
    static constexpr int kUpdateFrames = 60;
    // Bounds of the "in the arena" figure and its drift per update.
    static constexpr int kArenaMin = 108;
    static constexpr int kArenaMax = 145;
    // The arena figure after one update: with probability 0.3 it moves by -5..+4, kept within
    // kArenaMin..kArenaMax; otherwise it stays.
    static int DriftNumberInArena(int numberInArena);

    // One line of a board: a name and its number.
    struct BoardLine {
        const std::string* name = nullptr;
        long long value = 0;
    };
    // Writes the two columns of a ranking: the title and six lines, the player's one
    // highlighted with the colour tag `highlight` (in place when it is among the first six, else
    // after the top five).
    static void WriteColumns(int numberInArena, const std::vector<BoardLine>& lines, int playerIndex,
                             std::string& names, std::string& values, std::string_view highlight = "<color=#FFE600>");
    // The colour tag of the player's line in `palette` ("<color=#RRGGBB>").
    static std::array<char, 16> HighlightTag(const ColorPalette& palette);

protected:
    // The tag of the player's palette of the moment (the setting is read at each call, the tag
    // rewritten only when it changed).
    std::string_view Highlight();
    // The match this board belongs to: the mode controller above it, else the level's.
    MatchController* Match() const;
    // The player's worm of that match (null before it is built).
    WormManager* PlayerWorm() const;

private:
    ColorSettings::Watch watch_;
    std::array<char, 16> highlight_{};
};

}  // namespace game
