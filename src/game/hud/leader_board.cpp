#include "game/hud/leader_board.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/random.h"
#include "engine/ui/text_format.h"
#include "game/core/level_manager.h"
#include "game/match/gameplay_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {
constexpr const char* kHighlightOpen = "<color=#FFE600>";
constexpr const char* kHighlightClose = "</color>";
constexpr int kShownLines = 6;
}  // namespace

int LeaderBoard::DriftNumberInArena(int numberInArena) {
    if (engine::Random::Value() >= 0.3f) return numberInArena;
    return std::clamp(engine::Random::Range(numberInArena - 5, numberInArena + 5), kArenaMin, kArenaMax);
}

void LeaderBoard::WriteColumns(int numberInArena, const std::vector<BoardLine>& lines, int playerIndex,
                               std::string& names, std::string& values) {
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
    auto line = [&](int index, bool highlight) {
        const BoardLine& l = lines[static_cast<std::size_t>(index)];
        if (highlight) names += kHighlightOpen;
        appendInt(names, index + 1);
        names += ". ";
        if (l.name) names += *l.name;
        if (highlight) names += kHighlightClose;
        names += '\n';
        if (highlight) values += kHighlightOpen;
        values += engine::ui::FormatNumber(l.value);
        if (highlight) values += kHighlightClose;
        values += '\n';
    };
    const int count = static_cast<int>(lines.size());
    if (playerIndex >= 0 && playerIndex < kShownLines) {
        for (int i = 0; i < std::min(kShownLines, count); ++i) line(i, i == playerIndex);
        return;
    }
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
