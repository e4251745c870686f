/*
 * Gives the boards their shared parts: drifting the arena figure, writing a ranking into two text
 * columns, building the colour tag for the player's line, and finding the match and worm a board
 * follows. The column writer and the drift are static and hold no board state, while Highlight
 * keeps its tag in the board. PlayerWorm goes through Match, so both follow the same lookup.
 */
#include "game/hud/leader_board.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "engine/random.h"
#include "engine/ui/text_format.h"
#include "game/core/level_manager.h"
#include "game/match/gameplay_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {
constexpr const char* kHighlightClose = "</color>";
constexpr int kShownLines = 6;
}  // namespace

std::array<char, 16> LeaderBoard::HighlightTag(const ColorPalette& palette) {
    std::array<char, 16> tag{};
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // The text is 15 characters, 8 before the digits, 6 digits and the closing bracket, so with
    // the terminator it exactly fills the 16 bytes; the clamp in byte keeps each channel at two
    // digits.
    std::snprintf(tag.data(), tag.size(), "<color=#%02X%02X%02X>", byte(palette.selfText.r), byte(palette.selfText.g),
                  byte(palette.selfText.b));
    return tag;
}

std::string_view LeaderBoard::Highlight() {
    if (watch_.Poll()) highlight_ = HighlightTag(watch_.Palette());
    return highlight_.data();
}

int LeaderBoard::DriftNumberInArena(int numberInArena) {
    if (engine::Random::Value() >= 0.3f) return numberInArena;
    // The draw leaves out its upper end, so 110 gives 105 to 114 and the clamp turns 105 to 107
    // into 108.
    return std::clamp(engine::Random::Range(numberInArena - 5, numberInArena + 5), kArenaMin, kArenaMax);
}

void LeaderBoard::WriteColumns(int numberInArena, const std::vector<BoardLine>& lines, int playerIndex,
                               std::string& names, std::string& values, std::string_view highlight) {
    // Written in place: the board is rewritten all match long, and its two strings keep their room.
    auto appendInt = [](std::string& out, int n) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out.append(digits, end);
    };
    names.clear();
    values.clear();
    names += "Top players (in the arena: ";
    appendInt(names, numberInArena);
    names += ")\n";
    values += '\n';
    // Both columns gain one line break per call, which keeps a name and its number on the same
    // row.
    auto line = [&](int index, bool highlighted) {
        const BoardLine& l = lines[static_cast<std::size_t>(index)];
        if (highlighted) names += highlight;
        appendInt(names, index + 1);
        names += ". ";
        if (l.name) names += *l.name;
        if (highlighted) names += kHighlightClose;
        names += '\n';
        if (highlighted) values += highlight;
        values += engine::ui::FormatNumber(l.value);
        if (highlighted) values += kHighlightClose;
        values += '\n';
    };
    const int count = static_cast<int>(lines.size());
    if (playerIndex >= 0 && playerIndex < kShownLines) {
        for (int i = 0; i < std::min(kShownLines, count); ++i) line(i, i == playerIndex);
        return;
    }
    // One row is held back for the player: index 22 of 127 gives ranks 1 to 5, then 23. An index
    // of -1 gives the five rows alone.
    for (int i = 0; i < std::min(kShownLines - 1, count); ++i) line(i, false);
    if (playerIndex >= 0 && playerIndex < count) line(playerIndex, true);
}

MatchController* LeaderBoard::Match() const {
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        if (MatchController* match = t->gameObject()->GetComponent<MatchController>()) return match;
    const LevelManager* level = LevelManager::SharedInstance();
    return level ? level->GetGameplayManager() : nullptr;
}

WormManager* LeaderBoard::PlayerWorm() const {
    const MatchController* match = Match();
    return match ? match->playerManager.Get() : nullptr;
}

}  // namespace game
