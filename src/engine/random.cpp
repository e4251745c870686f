/*
 * Generates a repeatable number sequence: Seed spreads 64 bits over four state words, NextU32
 * advances them, and the other draws are built on it. Results depend on the order of calls, so one
 * extra draw shifts all later ones.
 */
#include "engine/random.h"

#include <cmath>

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Rng::Seed(std::uint64_t seed) {
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero forever, since the update uses only xor, shifts and
    // rotation.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Rng::NextU32() {
    std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Rng::Range(int a, int b) {
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (b <= a) return a;
    // Widened before subtracting, because b - a can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift keeps the draw unbiased enough for game use without a rejection loop.
    std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    // r is below span, so b is never returned. With a span of 6, a draw of 0x80000000 gives r = 3.
    return static_cast<int>(a + static_cast<std::int64_t>(r));
}

Vec2 Rng::InsideUnitCircle() {
    float angle = Value() * 2.0f * kPi;
    // The square root spreads points evenly by area; a plain radius would crowd the centre.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vec2 Rng::OnUnitCircle() {
    float angle = Value() * 2.0f * kPi;
    return {std::cos(angle), std::sin(angle)};
}

Rng& Random::Generator() {
    static Rng rng;
    return rng;
}

}  // namespace engine
