#include "game/data/color_palette.h"

#include <climits>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace game {

namespace {

constexpr engine::Color Hex(unsigned rgb) {
    return engine::Color::FromRGBA8(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                    static_cast<std::uint8_t>(rgb));
}

// The colour choices are checked by tests/game/data/color_palette_test.cpp: the pairs a player
// must tell apart stay apart under simulated protanopia, deuteranopia and tritanopia, and every
// colour stands out against the arena floors and the minimap.
constexpr std::array<ColorPalette, kPaletteCount> kPalettes{{
    // The game's first colours. The teams' blue and red stay apart for every kind of colour
    // blindness, but the map's green teammates, red rivals and yellow player do not for
    // red-green blindness; the colour-blind safe palette is what the settings offer instead.
    {PaletteId::Classic, "Classic", Hex(0x3A9BFF), Hex(0xFF5A5F), Hex(0xFFE600), Hex(0x3CE05A), Hex(0xFF4545),
     Hex(0xF4F4FF), Hex(0xFFB020), Hex(0xFFE600), Hex(0xFFFFFF), 0.14f, 0.0f, false},
    // Sky blue against orange (the pair colour-blind readers of charts know best) with the player
    // in white, which no colour blindness moves; a lavender for the bots of the modes without
    // teams and a bluish green for chests, both apart from the player's white. The Coop worms
    // wear their team colour as a rim along the whole body, not only as the segments' thin rings.
    {PaletteId::ColourBlindSafe, "Colour-blind safe", Hex(0x56B4E9), Hex(0xE69F00), Hex(0xFFFFFF), Hex(0x56B4E9),
     Hex(0xE69F00), Hex(0x9A8CFF), Hex(0x00C29A), Hex(0xFFD23F), Hex(0xFFFFFF), 0.14f, 0.10f, true},
    // The same families brighter, at least 4.5:1 against every floor, and a wider outline.
    {PaletteId::HighContrast, "High contrast", Hex(0x40C4FF), Hex(0xFFB300), Hex(0xFFFFFF), Hex(0x40C4FF),
     Hex(0xFFB300), Hex(0xA0A8C8), Hex(0x00E676), Hex(0xFFD23F), Hex(0xFFFFFF), 0.22f, 0.14f, true},
}};

// Reads an int setting that must be one of 0..maxValue. Nothing stored gives the default quietly;
// anything else not in range (another number, a text, a float) is logged the first time it is
// seen and gives the default. `lastBad` remembers what was logged, so a match polling the key
// does not repeat the line.
int ReadChoice(std::string_view key, int maxValue, int defaultValue, long long& lastBad) {
    engine::SettingsStore& store = engine::Prefs::Store();
    const int value = store.GetInt(key, INT_MIN);
    if (value >= 0 && value <= maxValue) {
        lastBad = LLONG_MIN;
        return value;
    }
    if (value == INT_MIN && !store.HasKey(key)) {
        lastBad = LLONG_MIN;
        return defaultValue;
    }
    // Not an int: a float or (else) a text stored under the key, two codes beyond every int.
    const bool text = value == INT_MIN && std::isnan(store.GetFloat(key, std::nanf("")));
    const long long bad = value != INT_MIN ? value : text ? LLONG_MAX : LLONG_MAX - 1;
    if (bad != lastBad) {
        lastBad = bad;
        std::string line = "settings: " + std::string(key) + " is ";
        line += value != INT_MIN ? std::to_string(value) : text ? std::string("a text") : std::string("a fraction");
        line += ", not 0.." + std::to_string(maxValue) + "; " + std::to_string(defaultValue) + " is used";
        engine::Log::Warning(line);
    }
    return defaultValue;
}

}  // namespace

const ColorPalette& PaletteOf(PaletteId id) {
    const int index = static_cast<int>(id);
    return kPalettes[static_cast<std::size_t>(index >= 0 && index < kPaletteCount ? index : 0)];
}

const std::array<ColorPalette, kPaletteCount>& AllPalettes() { return kPalettes; }

PaletteId ColorSettings::StoredPalette() {
    static long long lastBad = LLONG_MIN;
    return static_cast<PaletteId>(ReadChoice(kPaletteKey, kPaletteCount - 1, 0, lastBad));
}

bool ColorSettings::OwnWormOutline() {
    static long long lastBad = LLONG_MIN;
    return ReadChoice(kOwnOutlineKey, 1, 0, lastBad) == 1;
}

bool ColorSettings::Watch::Poll() {
    const PaletteId palette = StoredPalette();
    const bool outline = ColorSettings::OwnWormOutline();
    const bool changed = !seen_ || palette != palette_ || outline != outline_;
    seen_ = true;
    palette_ = palette;
    outline_ = outline;
    return changed;
}

}  // namespace game
