// Chipmunk 7 playing the benchmark arena.
//
// Every moving collider is a dynamic body (no gravity, infinite moment), or a kinematic one with
// Drive::Kinematic. Teleport moves them with cpBodySetPosition; Velocity and Kinematic give each
// the velocity that reaches its new position in one step (Chipmunk moves the bodies first and
// then finds the contacts, so the begins come in the same frame). The head's detector is a
// second shape on the head's body. Every shape
// but the walls is a sensor; the default collision handler's begin callback counts begins.
// Food and walls are shapes of the space's static body. Filters carry the layer bits.
//
// Feelers: cpSpaceSegmentQueryFirst skips sensor shapes, and in this game the feelers must
// see the other worms' trigger bodies, so they use cpSpaceSegmentQuery (every shape along
// the segment, sensors included, filtered by the same mask) and keep the nearest hit. That
// is the closest Chipmunk offers to a "first hit" ray that sees sensors.

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <string>
#include <vector>

#include "engines.h"

namespace bench {
namespace {

struct RayNearest {
    bool hit = false;
    cpFloat alpha = 1.0;
};

void KeepNearest(cpShape*, cpVect, cpVect, cpFloat alpha, void* data) {
    auto* nearest = static_cast<RayNearest*>(data);
    if (!nearest->hit || alpha < nearest->alpha) {
        nearest->hit = true;
        nearest->alpha = alpha;
    }
}

cpShapeFilter LayerFilter(int layer) {
    return cpShapeFilterNew(CP_NO_GROUP, static_cast<cpBitmask>(1u << layer), static_cast<cpBitmask>(TouchBits(layer)));
}

class ChipmunkEngine final : public Engine {
public:
    explicit ChipmunkEngine(Drive drive) : drive_(drive), space_(cpSpaceNew()) {
        name_ = std::string("chipmunk 7 ") + DriveName(drive);
        cpSpaceSetGravity(space_, cpvzero);
        cpSpaceSetIterations(space_, 1);
        cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
        handler->beginFunc = [](cpArbiter*, cpSpace*, cpDataPointer data) -> cpBool {
            ++*static_cast<int64_t*>(data);
            return cpTrue;
        };
        handler->userData = &begins_;
    }

    ~ChipmunkEngine() override {
        cpSpaceFree(space_);
        for (cpShape* s : shapes_) cpShapeFree(s);
        for (cpBody* b : bodies_) cpBodyFree(b);
    }

    ChipmunkEngine(const ChipmunkEngine&) = delete;
    ChipmunkEngine& operator=(const ChipmunkEngine&) = delete;

    const char* Name() const override { return name_.c_str(); }

    void Build(const WormSim& sim) override {
        for (int w = 0; w < sim.Worms(); ++w) {
            cpBody* head = MovingBody(sim.Segment(w, 0));
            AddCircle(head, sim.HeadRadius(w), {0, 0}, kHeadLayer, true);
            AddCircle(head, sim.DetectorRadius(w), {0, 0}, kDetectorLayer, true);
            heads_.push_back(head);
            for (int k = 0; k < sim.Segments(); ++k) {
                if (!WormSim::HasCollider(k)) continue;
                cpBody* seg = MovingBody(sim.Segment(w, k));
                AddCircle(seg, sim.SegmentRadius(w), {0, 0}, kMassLayer, true);
                body_.push_back(seg);
            }
        }
        cpBody* fixed = cpSpaceGetStaticBody(space_);
        for (const P2& f : sim.Food()) AddCircle(fixed, WormSim::kFoodRadius, f, kFoodLayer, true);
        for (int i = 0; i < 4; ++i) {
            P2 c, half;
            sim.Wall(i, c, half);
            cpShape* wall = cpBoxShapeNew2(fixed, cpBBNew(c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y), 0.0);
            cpShapeSetFilter(wall, LayerFilter(kBoundLayer));
            shapes_.push_back(cpSpaceAddShape(space_, wall));
        }
    }

    FrameCounts Frame(const WormSim& sim) override {
        FrameCounts counts;
        const int64_t beginsBefore = begins_;
        size_t b = 0;
        if (drive_ == Drive::Teleport) {
            for (int w = 0; w < sim.Worms(); ++w) {
                const P2* seg = sim.WormSegments(w);
                cpBodySetPosition(heads_[w], cpv(seg[0].x, seg[0].y));
                for (int k = 3; k < sim.Segments(); k += 3) cpBodySetPosition(body_[b++], cpv(seg[k].x, seg[k].y));
            }
        } else {
            constexpr cpFloat kPerStep = 1.0 / WormSim::kDt;
            auto steer = [](cpBody* body, P2 to) {
                const cpVect at = cpBodyGetPosition(body);
                cpBodySetVelocity(body, cpv((to.x - at.x) * kPerStep, (to.y - at.y) * kPerStep));
            };
            for (int w = 0; w < sim.Worms(); ++w) {
                const P2* seg = sim.WormSegments(w);
                steer(heads_[w], seg[0]);
                for (int k = 3; k < sim.Segments(); k += 3) steer(body_[b++], seg[k]);
            }
        }
        cpSpaceStep(space_, WormSim::kDt);
        counts.begins = begins_ - beginsBefore;

        const cpShapeFilter feeler = cpShapeFilterNew(CP_NO_GROUP, CP_ALL_CATEGORIES, FeelerBits());
        for (int w = 0; w < sim.Worms(); ++w) {
            for (int f = 0; f < 3; ++f) {
                P2 o, d;
                sim.Feeler(w, f, o, d);
                RayNearest nearest;
                const cpVect from = cpv(o.x, o.y);
                const cpVect to = cpv(o.x + d.x * WormSim::kFeelerLength, o.y + d.y * WormSim::kFeelerLength);
                cpSpaceSegmentQuery(space_, from, to, 0.0, feeler, KeepNearest, &nearest);
                if (nearest.hit) {
                    ++counts.rayHits;
                    counts.rayDistance += nearest.alpha * WormSim::kFeelerLength;
                }
            }
        }
        return counts;
    }

private:
    cpBody* MovingBody(P2 at) {
        cpBody* body =
            cpSpaceAddBody(space_, drive_ == Drive::Kinematic ? cpBodyNewKinematic() : cpBodyNew(1.0, INFINITY));
        cpBodySetPosition(body, cpv(at.x, at.y));
        bodies_.push_back(body);
        return body;
    }

    void AddCircle(cpBody* body, float radius, P2 centre, int layer, bool sensor) {
        cpShape* shape = cpCircleShapeNew(body, radius, cpv(centre.x, centre.y));
        cpShapeSetSensor(shape, sensor ? cpTrue : cpFalse);
        cpShapeSetFilter(shape, LayerFilter(layer));
        shapes_.push_back(cpSpaceAddShape(space_, shape));
    }

    Drive drive_;
    std::string name_;
    cpSpace* space_;
    int64_t begins_ = 0;
    std::vector<cpBody*> heads_, body_, bodies_;
    std::vector<cpShape*> shapes_;
};

}  // namespace

std::unique_ptr<Engine> MakeChipmunkEngine(Drive drive) { return std::make_unique<ChipmunkEngine>(drive); }

}  // namespace bench
