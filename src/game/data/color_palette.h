#pragma once
// The colours that tell worms and teams apart, in one place. The settings key "ColorPalette"
// picks one of three palettes:
//   0 Classic             the game's first colours (blue and red teams, green and red map dots);
//                         its map dots are not safe for red-green colour blindness
//   1 Colour-blind safe   sky blue and orange teams, white for the player: apart for every
//                         kind of colour blindness (protanopia, deuteranopia, tritanopia)
//   2 High contrast       brighter colours with stronger contrast to the floor, a wider outline
// "OwnWormOutline" (0 or 1, default 0) rims the player's own worm in the palette's outline colour.
//
// Everything that colours a team, a map dot or the player's line reads it here: the Coop worms'
// outlines (GameplayCoop), the team panel's bars and labels (TeamProgress), the minimap's dots,
// the boards' highlight of the player and the own-worm outline.
//
//   const game::ColorPalette& palette = game::ColorSettings::Palette();
//   image->color = palette.enemyDot;
//
// A stored value the game does not know (another number, a text) is logged once and read as the
// default. ColorSettings::Watch keeps what a consumer last applied and says when the stored
// choice has changed, so a match can follow the settings panel while it runs.

#include <array>
#include <string_view>

#include "engine/math.h"

namespace game {

enum class PaletteId { Classic = 0, ColourBlindSafe = 1, HighContrast = 2 };
inline constexpr int kPaletteCount = 3;

struct ColorPalette {
    PaletteId id = PaletteId::Classic;
    std::string_view name;
    // The two Coop team colours (CoopData's ColorTeamA and ColorTeamB). The worms of the player's
    // team, the player's own included, wear teamA and the rivals teamB; the team panel draws team
    // A's bar in teamA and team B's in teamB, as the role selection shows the two teams.
    engine::Color teamA;
    engine::Color teamB;
    // Minimap dots: the player, its teammates and its rivals in Coop, the bots of the modes
    // without teams, and the chests of Treasure.
    engine::Color selfDot;
    engine::Color teammateDot;
    engine::Color enemyDot;
    engine::Color botDot;
    engine::Color chestDot;
    // The player's line on the boards (name and numbers) against their white text.
    engine::Color selfText;
    // The own-worm outline: its colour and the width it adds on each side of the body (world
    // units at thickness 1).
    engine::Color outline;
    float outlineWidth = 0;
    // The Coop worms' rim in their team colour along the body line (world units added on each
    // side); 0 leaves the thin rings of the segments alone, as Classic always had them.
    float teamRimWidth = 0;
    // Whether the palette keeps its pairs apart under every simulated colour blindness.
    bool colourBlindSafe = false;
};

// The palette of an id; an id outside the three gives Classic.
const ColorPalette& PaletteOf(PaletteId id);
const std::array<ColorPalette, kPaletteCount>& AllPalettes();

class ColorSettings {
public:
    static constexpr std::string_view kPaletteKey = "ColorPalette";
    static constexpr std::string_view kOwnOutlineKey = "OwnWormOutline";

    // The stored choice; a value outside 0..2 or of another type is logged (once per value) and
    // read as Classic.
    static PaletteId StoredPalette();
    static const ColorPalette& Palette() { return PaletteOf(StoredPalette()); }
    // Whether the player's worm wears the outline; 1 is on, 0 (or nothing stored) off, anything
    // else is logged once and read as off.
    static bool OwnWormOutline();

    // What a consumer applied last. Poll() reads the store (two look-ups, no allocation) and
    // answers true the first time and whenever the palette or the outline choice differs from
    // what it answered before.
    class Watch {
    public:
        bool Poll();
        const ColorPalette& Palette() const { return PaletteOf(palette_); }
        bool OwnWormOutline() const { return outline_; }

    private:
        bool seen_ = false;
        PaletteId palette_ = PaletteId::Classic;
        bool outline_ = false;
    };

    // Frames between two polls of a running match.
    static constexpr int kPollFrames = 30;
};

}  // namespace game
