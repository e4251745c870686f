#pragma once
// A tiny seedable generator for procedural art. Pictures must come out byte-identical for the same
// seed on every machine, so this never touches the engine's shared generator (which the match
// replays depend on) and uses no std distribution (their output differs between libraries).

#include <cstdint>

namespace content::art {

// SplitMix64 finaliser: a good 64-bit mix, handy for hashing ids into seeds.
constexpr std::uint64_t HashMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(HashMix(seed)) {}

    std::uint32_t NextU32() {
        state_ += 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(HashMix(state_) >> 32);
    }
    // Uniform in [0, 1).
    float Next01() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
    // Uniform integer in [lo, hi].
    int Int(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(NextU32() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    bool Chance(float p) { return Next01() < p; }

private:
    std::uint64_t state_;
};

}  // namespace content::art
