// Ray casts and circle overlaps as the bot feelers and the spawners use them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "physics/physics_world.h"
#include "random_scene.h"

namespace physics {
namespace {

using L = LayerRegistry;

// Expected results are in world units. direction need not have unit length, so {-3, 0} and {1, 0}
// must report the same kind of distance: the ray has to be normalised before it is measured.
struct RayCase {
    const char* name;
    ColliderDesc shape;
    Vec2 origin, direction;
    float distance;
    Vec2 normal;
};

TEST(Raycast, HitsTheNearestSurfaceWithItsOutwardNormal) {
    const float h = std::sqrt(0.5f);
    // The less obvious rows: the half extents {2, 0.5} turned 90 degrees reach 0.5 sideways and 2
    // up, so a ray at y = 1.5 hits at x = -0.5 after 4.5, where the unturned box would be missed.
    // The 45 degree box turns a face square to the diagonal ray, giving 5 * sqrt(2) to the centre
    // less the half extent 1, about 6.07. At y = 0.5 the unit circle's edge is at x = -sqrt(1 -
    // 0.25), about -0.866, which is also the normal's x.
    const RayCase cases[] = {
        {"box left face", ColliderDesc::Box({1, 1}), {-5, 0.3f}, {1, 0}, 4.0f, {-1, 0}},
        {"box right face", ColliderDesc::Box({1, 1}), {5, -0.3f}, {-3, 0}, 4.0f, {1, 0}},
        {"box top face", ColliderDesc::Box({1, 1}), {0.5f, 5}, {0, -1}, 4.0f, {0, 1}},
        {"box bottom face", ColliderDesc::Box({1, 1}), {0, -5}, {0, 2}, 4.0f, {0, -1}},
        {"long box turned upright", ColliderDesc::Box({2, 0.5f}, {0, 0}, 90.0f), {-5, 1.5f}, {1, 0}, 4.5f, {-1, 0}},
        {"box turned 45 degrees",
         ColliderDesc::Box({1, 1}, {0, 0}, 45.0f),
         {-5, -5},
         {1, 1},
         5.0f * std::sqrt(2.0f) - 1.0f,
         {-h, -h}},
        {"circle off-centre",
         ColliderDesc::Circle(1.0f),
         {-5, 0.5f},
         {1, 0},
         5.0f - std::sqrt(0.75f),
         {-std::sqrt(0.75f), 0.5f}},
        {"circle head-on from above", ColliderDesc::Circle(2.0f, {3, 3}), {3, 10}, {0, -1}, 5.0f, {0, 1}},
    };
    for (const RayCase& c : cases) {
        PhysicsWorld world;
        const ColliderId target = world.Create(c.shape);
        world.Step();
        const auto hit = world.Raycast(c.origin, c.direction, 20.0f, LayerMask::All());
        ASSERT_TRUE(hit.has_value()) << c.name;
        EXPECT_EQ(hit->collider, target) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f) << c.name;
        // The expected point is rebuilt from the unit direction and the table's distance, so point
        // and distance are checked against each other as well as against the table.
        const float len = std::hypot(c.direction.x, c.direction.y);
        EXPECT_NEAR(hit->point.x, c.origin.x + c.direction.x / len * c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit->point.y, c.origin.y + c.direction.y / len * c.distance, 1e-4f) << c.name;
    }
}

// The origin lies about 0.28 from the circle's centre and also within the turned box. With no
// surface crossed on the way in, the normal is the reversed unit direction: {0, 2} becomes {0, 1},
// then {0, -1}.
TEST(Raycast, StartingInsideHitsAtZeroFacingBack) {
    for (const ColliderDesc& shape : {ColliderDesc::Circle(1.0f, {0.3f, 0}), ColliderDesc::Box({1, 2}, {0, 0}, 30.0f)}) {
        PhysicsWorld world;
        world.Create(shape);
        world.Create(ColliderDesc::Circle(0.5f, {3, 0}));  // farther along the ray: not the answer
        world.Step();
        const auto hit = world.Raycast({0.1f, 0.2f}, {0, 2}, 10.0f, LayerMask::All());
        ASSERT_TRUE(hit.has_value());
        // A fresh world gives out slots from 0, so index 0 is the shape that holds the origin.
        EXPECT_EQ(hit->collider.index, 0u);
        EXPECT_EQ(hit->distance, 0.0f);
        EXPECT_EQ(hit->point, (Vec2{0.1f, 0.2f}));
        EXPECT_EQ(hit->normal, (Vec2{-0.0f, -1.0f}));
    }
}

TEST(Raycast, LengthMaskDisabledAndTriggers) {
    // Along the x axis the near surfaces are at 2 - 0.5 = 1.5 for the head, 4 - 0.5 = 3.5 for the
    // body and 8 - 0.5 = 7.5 for the wall. Each query below removes the nearer candidates by
    // length, mask or state to reach the next one.
    PhysicsWorld world;
    ColliderDesc otherHead = ColliderDesc::Circle(0.5f, {2.0f, 0}, L::kHead);
    // Rays hit triggers like any other collider; a caller that doesn't want them has to leave
    // their layer out of the mask.
    otherHead.trigger = true;
    const ColliderId head = world.Create(otherHead);
    const ColliderId body = world.Create(ColliderDesc::Circle(0.5f, {4.0f, 0}, L::kMass));
    const ColliderId wall = world.Create(ColliderDesc::Box({0.5f, 10}, {8.0f, 0}, 0.0f, L::kBound));
    world.Step();

    const Vec2 o{0, 0}, d{1, 0};
    EXPECT_EQ(world.Raycast(o, d, 1.5f, LayerMask::All())->collider, head) << "exactly reaching the surface hits";
    EXPECT_FALSE(world.Raycast(o, d, 1.49f, LayerMask::All()).has_value());
    const LayerMask feeler = world.Layers().MaskOf({"Mass", "Bound"});
    EXPECT_EQ(world.Raycast(o, d, 10.0f, feeler)->collider, body) << "the head's layer is not in the mask";
    EXPECT_EQ(world.Raycast(o, d, 10.0f, LayerMask::Of(L::kBound))->collider, wall);
    EXPECT_FALSE(world.Raycast(o, d, 10.0f, LayerMask::Of(L::kConsumable)).has_value());

    // No Step follows, so disabling, and destroying further down, must take effect on the very
    // next query.
    world.SetEnabled(head, false);
    world.SetEnabled(body, false);
    EXPECT_EQ(world.Raycast(o, d, 10.0f, LayerMask::All())->collider, wall) << "disabled colliders are never hit";
    world.Destroy(wall);
    EXPECT_FALSE(world.Raycast(o, d, 10.0f, LayerMask::All()).has_value());
}

TEST(Raycast, AgreesWithTestingEveryShape) {
    // Short feelers and long rays through a busy grid, and long rays through a sparse one
    // (where the nearest hit lies many cells away), against the nearest hit over all shapes.
    struct Scene {
        int colliders;
        uint32_t seed;
        float cellSize;  // 0: automatic
    };
    for (const Scene sceneSize : {Scene{500, 3, 0.0f}, Scene{40, 4, 1.0f}}) {
        PhysicsWorld world;
        world.SetCellSize(sceneSize.cellSize);
        testing::RandomScene scene(sceneSize.seed);
        std::vector<ColliderId> ids;
        for (int i = 0; i < sceneSize.colliders; ++i) ids.push_back(world.Create(scene.RandomDesc()));
        world.Step();
        // RandomDesc draws layers 0 to 3, so leaving out layer 1 makes sure that some shapes in
        // the way have to be skipped.
        const LayerMask mask = LayerMask::Of(0) | LayerMask::Of(2) | LayerMask::Of(3);
        int hits = 0, farHits = 0;
        for (int r = 0; r < 400; ++r) {
            const Vec2 origin{scene.Uniform(-30, 30), scene.Uniform(-30, 30)};
            const float angle = scene.Uniform(0.0f, 6.2831853f);
            const Vec2 dir{std::cos(angle), std::sin(angle)};
            // Odd rays are short feelers and even ones cross the scene, 200 of each.
            const float length = r % 2 ? 2.5f : 60.0f;
            // Infinity means no shape was hit, which is how the presence of a hit is compared
            // below.
            float best = INFINITY;
            for (const ColliderId id : ids) {
                const ColliderDesc desc = *world.Describe(id);
                // The brute-force side must apply the same filters as Raycast, or it would count
                // shapes the world rightly ignores.
                if (!desc.enabled || !mask.Contains(desc.layer)) continue;
                float t;
                Vec2 n;
                // dir is already a unit vector, so t is a world distance and can be compared with
                // hit->distance. It is read only when the call reports a hit.
                if (RaycastShape(testing::ShapeOf(desc), origin, dir, length, t, n)) best = std::min(best, t);
            }
            const auto hit = world.Raycast(origin, dir, length, mask);
            ASSERT_EQ(hit.has_value(), best != INFINITY) << "ray " << r << " of " << sceneSize.colliders;
            if (!hit) continue;
            ++hits;
            if (hit->distance > 4.0f * world.CellSize()) ++farHits;
            EXPECT_NEAR(hit->distance, best, 1e-4f) << "ray " << r;
            EXPECT_NEAR(std::hypot(hit->normal.x, hit->normal.y), 1.0f, 1e-5f);
        }
        // Guards against an empty success: if nearly all rays missed, both sides would agree
        // without testing much.
        EXPECT_GT(hits, 40);
        if (sceneSize.colliders < 100) {
            EXPECT_GT(farHits, 10) << "the sparse scene must send rays across many cells";
        }
    }
}

// Slots follow creation order here: food1 0, wall 1, food2 2, head 3. The first four shapes all
// lie within 0.8 of the origin, so the mask and the slot order decide the answers.
TEST(Overlap, FindsLowestSlotHonoursMaskAndFillsBuffers) {
    PhysicsWorld world;
    const ColliderId food1 = world.Create(ColliderDesc::Circle(0.3f, {0.5f, 0}, L::kConsumable));
    const ColliderId wall = world.Create(ColliderDesc::Box({20, 0.5f}, {0, 1.0f}, 0.0f, L::kBound));
    const ColliderId food2 = world.Create(ColliderDesc::Circle(0.3f, {-0.5f, 0}, L::kConsumable));
    const ColliderId head = world.Create(ColliderDesc::Circle(0.3f, {0, -0.5f}, L::kHead));
    world.Create(ColliderDesc::Circle(0.3f, {5, 5}, L::kConsumable));  // too far
    world.Step();

    const LayerMask spawnCheck = world.Layers().MaskOf({"Consumable", "Bound"});
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.8f, spawnCheck), food1);
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.8f, LayerMask::Of(L::kHead)), head);
    // The nearest food edge is 0.5 - 0.3 = 0.2 away and the wall starts at y = 0.5, so a radius of
    // 0.1 reaches neither.
    EXPECT_FALSE(world.OverlapCircle({0, 0}, 0.1f, spawnCheck).has_value());
    EXPECT_EQ(world.OverlapCircle({3, 0.6f}, 0.1f, spawnCheck), wall) << "a long wall is found far from its centre";
    // A zero radius is a valid point query, and 0.5 + 0.3 puts the point right on food1's edge.
    EXPECT_EQ(world.OverlapCircle({0.8f, 0}, 0.0f, spawnCheck), food1) << "touching the edge counts";

    std::vector<ColliderId> all;
    world.OverlapCircleAll({0, 0}, 0.8f, spawnCheck, all);
    EXPECT_EQ(all, (std::vector<ColliderId>{food1, wall, food2}));

    ColliderId two[2];
    // The return value is the number of matches, not the number written: four shapes overlap but
    // only the two lowest slots fit. A caller must limit its loop to the buffer's size.
    EXPECT_EQ(world.OverlapCircleAll({0, 0}, 0.8f, LayerMask::All(), two), 4);
    EXPECT_EQ(two[0], food1);
    EXPECT_EQ(two[1], wall);

    world.SetEnabled(food1, false);
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.8f, spawnCheck), wall);
}

TEST(Queries, SeeNewCollidersAtOnceAndMovedOnesAfterTheStep) {
    PhysicsWorld world;
    const ColliderId moved = world.Create(ColliderDesc::Circle(0.5f, {0, 0}));
    world.Step();

    // Spawning food one piece after another must see the pieces placed this frame.
    const ColliderId spawned = world.Create(ColliderDesc::Circle(0.5f, {10, 0}));
    EXPECT_EQ(world.OverlapCircle({10, 0}, 0.1f, LayerMask::All()), spawned);
    // Not yet stepped, this collider is still queried at its live position, so even a move shows
    // at once.
    world.SetPosition(spawned, 20, 0);
    EXPECT_EQ(world.Raycast({20, -5}, {0, 1}, 10, LayerMask::All())->collider, spawned);

    // A collider moved after the step is found where the step saw it.
    world.SetPosition(moved, 5, 0);
    // Already stepped, this one keeps answering from its old place until the next Step, although
    // its position is now 5.
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f, LayerMask::All()), moved);
    EXPECT_FALSE(world.OverlapCircle({5, 0}, 0.1f, LayerMask::All()).has_value());
    world.Step();
    EXPECT_EQ(world.OverlapCircle({5, 0}, 0.1f, LayerMask::All()), moved);

    // Reconfiguring counts as new: the new layer is seen at once.
    world.SetLayer(moved, L::kBound);
    EXPECT_EQ(world.OverlapCircle({5, 0}, 0.1f, LayerMask::Of(L::kBound)), moved);
    EXPECT_FALSE(world.OverlapCircle({5, 0}, 0.1f, LayerMask::Of(L::kDefault)).has_value());
}

// Bad values are replaced by defaults on creation, while later setters keep the old value. The
// capture is declared before the world so that it already records when the first bad call is made.
TEST(BadInput, IsLoggedAndIgnored) {
    engine::LogCapture log;
    PhysicsWorld world;
    ColliderDesc desc = ColliderDesc::Circle(1.0f, {2, 3});
    desc.layer = 40;
    desc.scale = {NAN, 1.0f};
    const ColliderId id = world.Create(desc);
    EXPECT_EQ(world.Describe(id)->layer, 0);
    EXPECT_EQ(world.Describe(id)->scale, (Vec2{1.0f, 1.0f}));

    world.SetPosition(id, NAN, 0.0f);
    // Finite but far too large: checking for NaN and infinity alone would let it through.
    world.SetPosition(id, 1.0e30f, 0.0f);
    world.SetRotation(id, INFINITY);
    EXPECT_EQ(world.Describe(id)->position, (Vec2{2, 3}));
    EXPECT_EQ(world.Describe(id)->rotation, 0.0f);

    const ColliderId stale = id;
    world.Destroy(id);
    world.SetPosition(stale, 1, 1);
    world.Destroy(stale);
    world.SetEnabled(ColliderId{}, true);
    EXPECT_FALSE(world.Describe(stale).has_value());

    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 5, LayerMask::All()).has_value());
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, NAN, LayerMask::All()).has_value());
    EXPECT_FALSE(world.OverlapCircle({0, 0}, -1.0f, LayerMask::All()).has_value());
    world.Step();
    EXPECT_TRUE(world.Events().empty());

    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "out of range"), 1);
    // Four calls use a dead or default handle: SetPosition, Destroy, SetEnabled and Describe.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "stale"), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "zero direction"), 1);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 10);
}

TEST(Layers, NamesMasksAndMatrix) {
    engine::LogCapture log;
    LayerRegistry layers;
    EXPECT_EQ(layers.Find("Default"), 0);
    EXPECT_EQ(layers.Find("Head"), L::kHead);
    EXPECT_EQ(layers.Find("Consumable"), L::kConsumable);
    EXPECT_EQ(layers.Name(L::kBound), "Bound");

    const auto detector = layers.Add("FoodDetector");
    ASSERT_TRUE(detector.has_value());
    // The built-in layers fill 0 to 4, so the first added one gets 5. Adding the same name again
    // returns that index and uses no new slot.
    EXPECT_EQ(*detector, 5);
    EXPECT_EQ(layers.Add("FoodDetector"), detector);
    // An unknown name adds no bit and logs a warning; the known names still count.
    EXPECT_EQ(layers.MaskOf({"Mass", "FoodDetector", "Nope"}).bits, (1u << L::kMass) | (1u << 5));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Nope"), 1);

    EXPECT_TRUE(layers.Collides(L::kMass, L::kMass));
    layers.SetCollision(L::kHead, 5, false);
    // Set as (head, 5) and read as (5, head): the matrix must stay symmetric, and the per-layer
    // mask must follow it.
    EXPECT_FALSE(layers.Collides(5, L::kHead));
    EXPECT_FALSE(layers.CollisionMask(L::kHead).Contains(5));
    EXPECT_TRUE(layers.CollisionMask(L::kHead).Contains(L::kMass));

    // Indices 6 to 31 fill the registry to 32 layers, so the next Add has to fail with an error
    // instead of returning an index.
    for (int i = 6; i < 32; ++i) ASSERT_TRUE(layers.Add("extra" + std::to_string(i)).has_value());
    EXPECT_FALSE(layers.Add("one too many").has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "one too many"), 1);
    layers.SetCollision(-1, 3, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "out of range"), 1);
}

}  // namespace
}  // namespace physics
