#pragma once
// One physics engine playing the benchmark arena. Each frame it moves every collider to the
// simulation's positions, steps, and casts the feeler rays; it counts contact begins (a
// sensor/trigger pair starting to overlap) and ray hits.
//
// How a library's bodies follow the trajectories (Drive):
// - Teleport: every moving body is set to its new position before the step.
// - Velocity: every moving body is a dynamic body given the velocity that takes it from where it
//   is to its new position in one step, the way the libraries' manuals ask bodies to be moved.
// - Kinematic: as Velocity, but with kinematic bodies wherever the library still reports the
//   sensor contacts the game needs (Box2D reports none between two non-dynamic bodies, so its
//   heads stay dynamic and only the body segments are kinematic).
//
// Layers, the same in every engine: Head, Mass (body), Bound (walls), Consumable (food),
// FoodDetector. Pairs that touch: Head-Mass, Head-Head, Head-Bound, Head-Consumable and
// FoodDetector-Consumable. Feelers look for Mass and Bound.

#include <cstdint>
#include <memory>
#include <string>

#include "worm_sim.h"

namespace bench {

enum BenchLayer : int { kHeadLayer = 1, kMassLayer = 2, kBoundLayer = 3, kFoodLayer = 4, kDetectorLayer = 5 };

// Layers each layer touches, as bits.
inline uint32_t TouchBits(int layer) {
    auto bit = [](int l) { return 1u << l; };
    switch (layer) {
        case kHeadLayer: return bit(kMassLayer) | bit(kHeadLayer) | bit(kBoundLayer) | bit(kFoodLayer);
        case kMassLayer: return bit(kHeadLayer);
        case kBoundLayer: return bit(kHeadLayer);
        case kFoodLayer: return bit(kHeadLayer) | bit(kDetectorLayer);
        case kDetectorLayer: return bit(kFoodLayer);
        default: return 0;
    }
}
inline uint32_t FeelerBits() { return (1u << kMassLayer) | (1u << kBoundLayer); }

struct FrameCounts {
    int64_t begins = 0;
    int64_t rayHits = 0;
    double rayDistance = 0.0;  // sum over hits: a checksum of where the rays stopped
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual const char* Name() const = 0;
    // Creates every collider where the simulation has it now.
    virtual void Build(const WormSim& sim) = 0;
    // One frame: move, step, feelers. Only this is timed.
    virtual FrameCounts Frame(const WormSim& sim) = 0;
    // Heap allocations made through operator new during the last Frame(), if counted.
    virtual int64_t LastFrameAllocations() const { return -1; }
    // A line about the engine's state after the run, or empty.
    virtual std::string Notes() const { return {}; }
    // Frames by which the begins trail the positions: a library that finds new contacts only
    // at the start of the next step reports frame f's begins in frame f + 1.
    virtual int BeginLag() const { return 0; }
};

enum class Drive { Teleport, Velocity, Kinematic };
const char* DriveName(Drive drive);

std::unique_ptr<Engine> MakeOurEngine();
std::unique_ptr<Engine> MakeBox2dEngine(Drive drive);
std::unique_ptr<Engine> MakeChipmunkEngine(Drive drive);

// Global operator new calls so far (the benchmark binary counts them).
int64_t AllocationCount();

}  // namespace bench
