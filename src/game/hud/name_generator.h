#pragma once
// NameGenerator: made-up display names for the board's simulated players (playful gamer tags,
// no real people). The list is built into the game so a board always has names.
//
//   std::vector<std::string> names = NameGenerator::GetRandomNames(120);
//
// Names are drawn without repeats while the list lasts; beyond that a number is appended
// ("Noodlebug 2") so a board never shows the same name twice.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class NameGenerator {
public:
    // `n` random names (none when n <= 0), from the shared random generator.
    static std::vector<std::string> GetRandomNames(int n);
    // The whole list.
    static std::span<const std::string_view> AllNames();
};

}  // namespace game
