#pragma once
// The arena the physics benchmark plays: worms that wander on smooth paths (the head
// leads, the segments follow at a fixed spacing, as the game's body chain does), food
// scattered over the arena and four bound walls. It is fully seeded, so every engine that
// replays it sees the very same trajectories.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

struct P2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct SceneConfig {
    const char* name;
    int worms;
    int segments;
    int food;
    float arenaHalf;  // the arena is the square |x|, |y| <= arenaHalf; walls lie just outside
    int frames;
    uint64_t seed;
};

class WormSim {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr float kFeelerLength = 2.5f;
    static constexpr float kFeelerTurn = 70.0f;  // degrees to each side
    static constexpr float kFoodRadius = 0.3f;
    static constexpr float kWallHalfThickness = 0.5f;

    explicit WormSim(const SceneConfig& config);

    void Advance();  // one frame

    const SceneConfig& Config() const { return config_; }
    int Worms() const { return config_.worms; }
    int Segments() const { return config_.segments; }
    P2 Segment(int worm, int k) const { return pos_[static_cast<std::size_t>(worm) * config_.segments + k]; }
    const P2* WormSegments(int worm) const { return &pos_[static_cast<std::size_t>(worm) * config_.segments]; }
    // Heading in degrees, counter-clockwise, 0 facing +y.
    float Heading(int worm) const { return worms_[worm].heading; }
    float Scale(int worm) const { return worms_[worm].scale; }
    float HeadRadius(int worm) const { return 0.6f * Scale(worm); }
    float DetectorRadius(int worm) const { return 3.0f * Scale(worm); }
    float SegmentRadius(int worm) const { return 0.5f * Scale(worm); }
    const std::vector<P2>& Food() const { return food_; }

    // Body segments that carry a collider: every third, the head excluded (it has its own).
    static bool HasCollider(int k) { return k > 0 && k % 3 == 0; }
    int BodyCollidersPerWorm() const { return (config_.segments - 1) / 3; }

    // The three feeler rays of a worm: straight ahead, 70 degrees left, 70 degrees right.
    void Feeler(int worm, int which, P2& origin, P2& direction) const;

    // Centre and half extents of wall i (0..3).
    void Wall(int i, P2& centre, P2& half) const;

private:
    struct Worm {
        float heading;
        float turnRate;
        float scale;
        int boostFrames;
    };

    float Uniform();  // [0, 1)

    SceneConfig config_;
    uint64_t rng_;
    std::vector<Worm> worms_;
    std::vector<P2> pos_;
    std::vector<P2> food_;
};

}  // namespace bench
