#pragma once
// Sums of stored counters. Balances, scores and counters live in 32-bit ints in the settings
// store; a sum that would leave that range stops at its edge instead of wrapping.

#include <cstdint>
#include <limits>

namespace game {

constexpr int ClampToInt(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

constexpr int SaturatingAdd(int a, int b) { return ClampToInt(static_cast<std::int64_t>(a) + b); }

}  // namespace game
