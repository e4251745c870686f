#pragma once
// The game's one source of randomness (xoshiro128**), seedable so that a seed and an input log
// replay a match exactly. Floats are uniform in [0, 1] (both ends included), integers in the
// half-open range [a, b).

#include <array>
#include <cstdint>

#include "engine/math.h"

namespace engine {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // [0, 1], both ends possible.
    float Value() { return static_cast<float>(NextU32() >> 8) / 16777215.0f; }
    // [a, b) for integers; a when b <= a.
    int Range(int a, int b);
    // [a, b] for floats.
    float Range(float a, float b) { return a + (b - a) * Value(); }
    Vec2 InsideUnitCircle();
    Vec2 OnUnitCircle();
    // The generator's whole state: a replay restores it at the match's first frame.
    std::array<std::uint32_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void SetState(const std::array<std::uint32_t, 4>& state) {
        for (int i = 0; i < 4; ++i) s_[i] = state[i];
    }

private:
    std::uint32_t s_[4];
};

// The shared generator every game system draws from.
class Random {
public:
    static Rng& Generator();
    static void Seed(std::uint64_t seed) { Generator().Seed(seed); }
    static float Value() { return Generator().Value(); }
    static int Range(int a, int b) { return Generator().Range(a, b); }
    static float Range(float a, float b) { return Generator().Range(a, b); }
    static Vec2 InsideUnitCircle() { return Generator().InsideUnitCircle(); }
};

}  // namespace engine
