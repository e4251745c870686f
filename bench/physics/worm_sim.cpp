/*
 * Moves seeded worms through a square arena, one fixed time step per call. The constructor draws
 * each worm's size, heading and body and then scatters the food; each Advance steers every head,
 * moves it and drags the body behind. All positions lie in one flat array, a run of segments per
 * worm with the head first. Every random value comes from the single state in rng_, so the number
 * and order of draws are part of the result: one extra draw changes everything after it.
 */
#include "worm_sim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bench {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Heading 0 gives (0, 1) and heading 90 gives (-1, 0), a unit vector either way.
P2 HeadingDir(float degrees) { return {-std::sin(degrees * kDegToRad), std::cos(degrees * kDegToRad)}; }

float WrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

float WormSim::Uniform() {
    // splitmix64: small, fast and the same everywhere.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and rounding never yields 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

WormSim::WormSim(const SceneConfig& config) : config_(config), rng_(config.seed) {
    const float h = config.arenaHalf;
    worms_.resize(static_cast<size_t>(config.worms));
    pos_.resize(static_cast<size_t>(config.worms) * config.segments);
    for (int w = 0; w < config.worms; ++w) {
        Worm& worm = worms_[w];
        worm.scale = 1.0f + Uniform();
        worm.heading = Uniform() * 360.0f - 180.0f;
        worm.turnRate = 0.0f;
        worm.boostFrames = 0;
        // Lay the body out tail-first along a smooth random path that stays in the arena.
        const float spacing = 0.75f * worm.scale;
        const float inner = h - 2.0f;
        P2* seg = &pos_[static_cast<size_t>(w) * config.segments];
        seg[0] = {(Uniform() * 2.0f - 1.0f) * inner, (Uniform() * 2.0f - 1.0f) * inner};
        float back = worm.heading + 180.0f;
        float bend = 0.0f;
        for (int k = 1; k < config.segments; ++k) {
            bend = std::clamp(bend + (Uniform() - 0.5f) * 6.0f, -8.0f, 8.0f);
            back += bend;
            P2 next{};
            // Each failed try turns the path 20 degrees further, and the turn stays in `back` for
            // the segments that follow. If all 36 tries leave the inner square, the last candidate
            // is kept.
            for (int tries = 0; tries < 36; ++tries) {
                const P2 d = HeadingDir(back);
                next = {seg[k - 1].x + d.x * spacing, seg[k - 1].y + d.y * spacing};
                if (std::fabs(next.x) < inner && std::fabs(next.y) < inner) break;
                back += 20.0f;
            }
            seg[k] = next;
        }
    }
    food_.resize(static_cast<size_t>(config.food));
    for (P2& f : food_) f = {(Uniform() * 2.0f - 1.0f) * h, (Uniform() * 2.0f - 1.0f) * h};
}

void WormSim::Advance() {
    const float h = config_.arenaHalf;
    for (int w = 0; w < config_.worms; ++w) {
        Worm& worm = worms_[w];
        P2* seg = &pos_[static_cast<size_t>(w) * config_.segments];

        // Wander: the turn rate drifts at random; near a wall it swings toward the middle.
        worm.turnRate = std::clamp(worm.turnRate + (Uniform() - 0.5f) * 40.0f, -150.0f, 150.0f);
        const P2 p = seg[0];
        const P2 dir = HeadingDir(worm.heading);
        const float margin = 3.0f * worm.scale;
        // Only a wall the head is moving toward counts, so a worm already leaving is not steered
        // again.
        const bool nearWall = (h - p.x < margin && dir.x > 0.0f) || (p.x + h < margin && dir.x < 0.0f) ||
                              (h - p.y < margin && dir.y > 0.0f) || (p.y + h < margin && dir.y < 0.0f);
        if (nearWall) {
            const float towardCentre = std::atan2(p.x, -p.y) / kDegToRad;  // heading of -p
            // Wrapping picks the shorter way round: from heading -170 to 170 the difference 340
            // becomes -20, a clockwise turn. The next frame's clamp cuts 220 back to 150.
            worm.turnRate = WrapDegrees(towardCentre - worm.heading) > 0.0f ? 220.0f : -220.0f;
        }
        worm.heading = WrapDegrees(worm.heading + worm.turnRate * kDt);

        // No random number is drawn while a dash runs. The frame that sets 60 is already fast and
        // the one that counts down to 0 is slow, which makes 60 fast frames.
        if (worm.boostFrames > 0) {
            --worm.boostFrames;
        } else if (Uniform() < 0.004f) {
            worm.boostFrames = 60;  // a one-second dash
        }
        const float speed = worm.boostFrames > 0 ? 18.0f : 10.0f;
        const P2 d = HeadingDir(worm.heading);
        seg[0] = {p.x + d.x * speed * kDt, p.y + d.y * speed * kDt};

        // Follow: a segment farther than the spacing from its predecessor is pulled to it.
        const float spacing = 0.75f * worm.scale;
        // Runs from head to tail because each segment follows its predecessor's position of this
        // same frame.
        for (int k = 1; k < config_.segments; ++k) {
            const float dx = seg[k].x - seg[k - 1].x;
            const float dy = seg[k].y - seg[k - 1].y;
            const float dist2 = dx * dx + dy * dy;
            // Closer segments stay put, which also keeps a zero distance out of the division
            // below.
            if (dist2 <= spacing * spacing) continue;
            const float t = spacing / std::sqrt(dist2);
            seg[k] = {seg[k - 1].x + dx * t, seg[k - 1].y + dy * t};
        }
    }
}

void WormSim::Feeler(int worm, int which, P2& origin, P2& direction) const {
    origin = Segment(worm, 0);
    const float turn = which == 0 ? 0.0f : (which == 1 ? kFeelerTurn : -kFeelerTurn);
    direction = HeadingDir(Heading(worm) + turn);
}

void WormSim::Wall(int i, P2& centre, P2& half) const {
    // The inner face lies on the arena's edge, and the extra length closes the corners: with h =
    // 20 and t = 0.5 the left wall spans x from -21 to -20 and y from -21 to 21.
    const float h = config_.arenaHalf;
    const float t = kWallHalfThickness;
    switch (i) {
        case 0:
            centre = {-h - t, 0.0f};
            half = {t, h + 2.0f * t};
            break;  // left
        case 1:
            centre = {h + t, 0.0f};
            half = {t, h + 2.0f * t};
            break;  // right
        case 2:
            centre = {0.0f, -h - t};
            half = {h + 2.0f * t, t};
            break;  // bottom
        default:
            centre = {0.0f, h + t};
            half = {h + 2.0f * t, t};
            break;  // top
    }
}

}  // namespace bench
