// Box2D 2.4.1 playing the benchmark arena.
//
// Box2D reports no contact between two bodies of which neither is dynamic, so the heads are
// dynamic bodies (never sleeping, no gravity); the body segments are dynamic too, or kinematic
// with Drive::Kinematic. Teleport moves them with SetTransform; Velocity and Kinematic give each
// the velocity that reaches its new position in one step. Box2D then finds the new contacts at
// the start of the next step, so its begins come one frame late (BeginLag). The
// head's detector is a second fixture on the head's body. Every fixture but the walls is a
// sensor; BeginContact counts begins. Food sits on one static body, the walls on another.
// Box2D gives polygons a skin of b2_polygonRadius, so the walls are built that much smaller
// to end up the same size as in the other engines. Feelers use b2World::RayCast, clipping
// to the nearest fixture whose category is in the feeler mask (sensors are reported).

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engines.h"

namespace bench {
namespace {

class CountBegins final : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begins; }
    int64_t begins = 0;
};

class NearestHit final : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if ((fixture->GetFilterData().categoryBits & mask) == 0) return -1.0f;  // not in the mask: go on
        hit = true;
        best = fraction;
        return fraction;  // clip: only nearer fixtures are reported from here on
    }
    uint16_t mask = 0;
    bool hit = false;
    float best = 1.0f;
};

class Box2dEngine final : public Engine {
public:
    explicit Box2dEngine(Drive drive) : drive_(drive), world_(b2Vec2(0.0f, 0.0f)) {
        world_.SetAllowSleeping(false);
        world_.SetContactListener(&listener_);
        name_ = std::string("box2d 2.4.1 ") + DriveName(drive);
    }

    const char* Name() const override { return name_.c_str(); }
    int BeginLag() const override { return drive_ == Drive::Teleport ? 0 : 1; }

    void Build(const WormSim& sim) override {
        for (int w = 0; w < sim.Worms(); ++w) {
            const P2 head = sim.Segment(w, 0);
            b2Body* body = MovingBody(head, b2_dynamicBody);
            AddCircle(body, sim.HeadRadius(w), {0, 0}, kHeadLayer, true);
            AddCircle(body, sim.DetectorRadius(w), {0, 0}, kDetectorLayer, true);
            heads_.push_back(body);
            for (int k = 0; k < sim.Segments(); ++k) {
                if (!WormSim::HasCollider(k)) continue;
                b2Body* seg =
                    MovingBody(sim.Segment(w, k), drive_ == Drive::Kinematic ? b2_kinematicBody : b2_dynamicBody);
                AddCircle(seg, sim.SegmentRadius(w), {0, 0}, kMassLayer, true);
                body_.push_back(seg);
            }
        }
        b2BodyDef fixed;
        fixed.type = b2_staticBody;
        b2Body* foodBody = world_.CreateBody(&fixed);
        for (const P2& f : sim.Food()) AddCircle(foodBody, WormSim::kFoodRadius, f, kFoodLayer, true);
        b2Body* walls = world_.CreateBody(&fixed);
        for (int i = 0; i < 4; ++i) {
            P2 c, half;
            sim.Wall(i, c, half);
            b2PolygonShape box;
            box.SetAsBox(half.x - b2_polygonRadius, half.y - b2_polygonRadius, b2Vec2(c.x, c.y), 0.0f);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.filter.categoryBits = static_cast<uint16_t>(1u << kBoundLayer);
            fd.filter.maskBits = static_cast<uint16_t>(TouchBits(kBoundLayer));
            walls->CreateFixture(&fd);
        }
    }

    FrameCounts Frame(const WormSim& sim) override {
        FrameCounts counts;
        const int64_t beginsBefore = listener_.begins;
        size_t b = 0;
        if (drive_ == Drive::Teleport) {
            for (int w = 0; w < sim.Worms(); ++w) {
                const P2* seg = sim.WormSegments(w);
                heads_[w]->SetTransform(b2Vec2(seg[0].x, seg[0].y), 0.0f);
                for (int k = 3; k < sim.Segments(); k += 3) body_[b++]->SetTransform(b2Vec2(seg[k].x, seg[k].y), 0.0f);
            }
        } else {
            constexpr float kPerStep = 1.0f / WormSim::kDt;
            auto steer = [](b2Body* body, P2 to) {
                const b2Vec2 at = body->GetPosition();
                body->SetLinearVelocity(b2Vec2((to.x - at.x) * kPerStep, (to.y - at.y) * kPerStep));
            };
            for (int w = 0; w < sim.Worms(); ++w) {
                const P2* seg = sim.WormSegments(w);
                steer(heads_[w], seg[0]);
                for (int k = 3; k < sim.Segments(); k += 3) steer(body_[b++], seg[k]);
            }
        }
        world_.Step(WormSim::kDt, 1, 1);
        counts.begins = listener_.begins - beginsBefore;

        for (int w = 0; w < sim.Worms(); ++w) {
            for (int f = 0; f < 3; ++f) {
                P2 o, d;
                sim.Feeler(w, f, o, d);
                NearestHit ray;
                ray.mask = static_cast<uint16_t>(FeelerBits());
                const b2Vec2 from(o.x, o.y);
                const b2Vec2 to(o.x + d.x * WormSim::kFeelerLength, o.y + d.y * WormSim::kFeelerLength);
                world_.RayCast(&ray, from, to);
                if (ray.hit) {
                    ++counts.rayHits;
                    counts.rayDistance += static_cast<double>(ray.best) * WormSim::kFeelerLength;
                }
            }
        }
        return counts;
    }

private:
    b2Body* MovingBody(P2 at, b2BodyType type) {
        b2BodyDef bd;
        bd.type = type;
        bd.position.Set(at.x, at.y);
        bd.allowSleep = false;
        bd.fixedRotation = true;
        bd.gravityScale = 0.0f;
        return world_.CreateBody(&bd);
    }

    static void AddCircle(b2Body* body, float radius, P2 centre, int layer, bool sensor) {
        b2CircleShape circle;
        circle.m_radius = radius;
        circle.m_p.Set(centre.x, centre.y);
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = sensor;
        fd.density = 1.0f;
        fd.filter.categoryBits = static_cast<uint16_t>(1u << layer);
        fd.filter.maskBits = static_cast<uint16_t>(TouchBits(layer));
        body->CreateFixture(&fd);
    }

    Drive drive_;
    std::string name_;
    b2World world_;
    CountBegins listener_;
    std::vector<b2Body*> heads_, body_;
};

}  // namespace

std::unique_ptr<Engine> MakeBox2dEngine(Drive drive) { return std::make_unique<Box2dEngine>(drive); }

}  // namespace bench
