// Our PhysicsWorld playing the benchmark arena, used the way the scene adapter will use it:
// one collider per collider component, positions written every frame, events read after
// the step.

#include <cstdio>
#include <vector>

#include "engines.h"
#include "physics/physics_world.h"

namespace bench {
namespace {

// Plays the arena on PhysicsWorld by writing every moving collider's position each frame, with no
// velocities involved. Build must run once before Frame, because it creates the colliders, keeps
// their ids and sets the feeler mask. Frame then moves, steps, counts Enter events and casts the
// rays, in that order. The ids in body_ carry no worm or segment number, so Build and Frame must
// visit the segments in the same order.
class OurEngine final : public Engine {
public:
    const char* Name() const override { return "ours"; }

    void Build(const WormSim& sim) override {
        // Colliders take their layer as a BenchLayer number but the feeler mask is looked up by
        // name, so the registry's indices and the enum have to agree.
        world_.Layers().Add("FoodDetector");
        // Writes every ordered pair, so layers outside BenchLayer end up touching nothing.
        // TouchBits(5) is 16, so the detector's row has only bit 4, food, switched on.
        for (int a = 0; a < physics::LayerRegistry::kMaxLayers; ++a)
            for (int b = 0; b < physics::LayerRegistry::kMaxLayers; ++b)
                world_.Layers().SetCollision(a, b, (TouchBits(a) >> b) & 1u);

        const int worms = sim.Worms();
        heads_.resize(static_cast<size_t>(worms));
        detectors_.resize(static_cast<size_t>(worms));
        body_.reserve(static_cast<size_t>(worms) * sim.BodyCollidersPerWorm());
        for (int w = 0; w < worms; ++w) {
            const P2 head = sim.Segment(w, 0);
            physics::ColliderDesc h = physics::ColliderDesc::Circle(sim.HeadRadius(w), {head.x, head.y}, kHeadLayer);
            h.trigger = true;
            heads_[w] = world_.Create(h);
            // The detector is a collider of its own, not a second shape on the head, so Frame has
            // to move both to the same point.
            physics::ColliderDesc d =
                physics::ColliderDesc::Circle(sim.DetectorRadius(w), {head.x, head.y}, kDetectorLayer);
            d.trigger = true;
            detectors_[w] = world_.Create(d);
            for (int k = 0; k < sim.Segments(); ++k) {
                // Must accept exactly the segments Frame steps through, 3, 6, 9 and so on; with
                // 100 segments that is 3 to 99, or 33 ids per worm.
                if (!WormSim::HasCollider(k)) continue;
                const P2 s = sim.Segment(w, k);
                physics::ColliderDesc m = physics::ColliderDesc::Circle(sim.SegmentRadius(w), {s.x, s.y}, kMassLayer);
                m.trigger = true;
                body_.push_back(world_.Create(m));
            }
        }
        // The ids are dropped because food and walls stay where they are built.
        for (const P2& f : sim.Food()) {
            physics::ColliderDesc food = physics::ColliderDesc::Circle(WormSim::kFoodRadius, {f.x, f.y}, kFoodLayer);
            food.trigger = true;
            world_.Create(food);
        }
        for (int i = 0; i < 4; ++i) {
            P2 c, half;
            sim.Wall(i, c, half);
            world_.Create(physics::ColliderDesc::Box({half.x, half.y}, {c.x, c.y}, 0.0f, kBoundLayer));  // solid
        }
        feelerMask_ = world_.Layers().MaskOf({"Mass", "Bound"});
    }

    FrameCounts Frame(const WormSim& sim) override {
        const int64_t allocBefore = AllocationCount();
        FrameCounts counts;
        const int worms = sim.Worms();
        const int segments = sim.Segments();
        // Runs on across worms without a reset: with 33 ids per worm, the second worm starts at
        // 33.
        size_t b = 0;
        for (int w = 0; w < worms; ++w) {
            const P2* seg = sim.WormSegments(w);
            world_.SetPosition(heads_[w], seg[0].x, seg[0].y);
            world_.SetPosition(detectors_[w], seg[0].x, seg[0].y);
            for (int k = 3; k < segments; k += 3) world_.SetPosition(body_[b++], seg[k].x, seg[k].y);
        }
        world_.Step();
        for (const physics::ContactEvent& e : world_.Events())
            if (e.type == physics::ContactType::Enter) ++counts.begins;
        for (int w = 0; w < worms; ++w) {
            for (int f = 0; f < 3; ++f) {
                P2 o, d;
                sim.Feeler(w, f, o, d);
                if (auto hit = world_.Raycast({o.x, o.y}, {d.x, d.y}, WormSim::kFeelerLength, feelerMask_)) {
                    ++counts.rayHits;
                    // Added as it is, whereas the other two engines scale a fraction by
                    // kFeelerLength to get a length.
                    counts.rayDistance += hit->distance;
                }
            }
        }
        // Covers the moves, the step, the event loop and the rays; the string built in Notes falls
        // outside it.
        lastAllocations_ = AllocationCount() - allocBefore;
        return counts;
    }

    int64_t LastFrameAllocations() const override { return lastAllocations_; }

    std::string Notes() const override {
        const physics::PhysicsWorld::GridStats g = world_.LastGrid();
        char line[240];
        std::snprintf(line, sizeof line,
                      "last step: fine cell %.2f (%d x %d cells, %zu colliders), coarse cell %.2f (%zu colliders), "
                      "%zu huge, %zu contacts",
                      static_cast<double>(g.cellSize), g.width, g.height, g.fine, static_cast<double>(g.coarseCellSize),
                      g.coarse, g.huge, g.contacts);
        return line;
    }

private:
    physics::PhysicsWorld world_;
    std::vector<physics::ColliderId> heads_, detectors_, body_;
    physics::LayerMask feelerMask_;
    int64_t lastAllocations_ = 0;
};

}  // namespace

std::unique_ptr<Engine> MakeOurEngine() { return std::make_unique<OurEngine>(); }

}  // namespace bench
