// Contact events as the head, food and body code relies on them: enter once, exit once,
// the layer matrix, the trigger rule, touching edges, rotated boxes, disabling and
// destroying (also from inside event delivery) and a fixed event order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "physics/physics_world.h"
#include "random_scene.h"

namespace physics {
namespace {

using L = LayerRegistry;

struct Recorded {
    ContactType type;
    uint32_t a, b;
    friend bool operator==(const Recorded&, const Recorded&) = default;
};

std::vector<Recorded> Record(const PhysicsWorld& world) {
    std::vector<Recorded> out;
    for (const ContactEvent& e : world.Events()) out.push_back({e.type, e.a.index, e.b.index});
    return out;
}

ColliderDesc Trigger(ColliderDesc d) {
    d.trigger = true;
    return d;
}

TEST(Contacts, EnterOnceWhileOverlappingExitOnceWhenApart) {
    PhysicsWorld world;
    int headOwner = 0, foodOwner = 0;
    ColliderDesc head = Trigger(ColliderDesc::Circle(1.0f, {0, 0}, L::kHead));
    head.user = &headOwner;
    head.userData = 7;
    ColliderDesc food = ColliderDesc::Circle(0.5f, {5, 0}, L::kConsumable);
    food.user = &foodOwner;
    const ColliderId h = world.Create(head);
    const ColliderId f = world.Create(food);

    world.Step();
    EXPECT_TRUE(world.Events().empty());

    world.SetPosition(f, 1.2f, 0.3f);
    world.Step();
    ASSERT_EQ(world.Events().size(), 1u);
    const ContactEvent e = world.Events()[0];
    EXPECT_EQ(e.type, ContactType::Enter);
    EXPECT_EQ(e.a, h);
    EXPECT_EQ(e.b, f);
    EXPECT_EQ(e.userA, &headOwner);
    EXPECT_EQ(e.userB, &foodOwner);
    EXPECT_EQ(e.userDataA, 7u);
    EXPECT_TRUE(world.IsTouching(h, f));

    for (int i = 0; i < 3; ++i) {  // still overlapping, moving a little: nothing new
        world.SetPosition(f, 1.0f + 0.1f * static_cast<float>(i), 0.0f);
        world.Step();
        EXPECT_TRUE(world.Events().empty());
    }

    world.SetPosition(f, 1.6f, 0.0f);  // 1.6 > 1.5: apart
    world.Step();
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactType::Exit);
    EXPECT_FALSE(world.IsTouching(h, f));
    world.Step();
    EXPECT_TRUE(world.Events().empty());
}

// Shapes placed so that they exactly touch, or miss by the smallest step a float allows.
struct EdgeCase {
    const char* name;
    ColliderDesc a, b;
    bool touching;
};

TEST(Contacts, TouchingEdgesCountAsOverlapping) {
    const float justOver = std::nextafter(2.0f, 3.0f);
    const EdgeCase cases[] = {
        {"circles at exactly the sum of radii", ColliderDesc::Circle(1.0f, {0, 0}),
         ColliderDesc::Circle(1.0f, {2.0f, 0}), true},
        {"circles one float step further", ColliderDesc::Circle(1.0f, {0, 0}),
         ColliderDesc::Circle(1.0f, {justOver, 0}), false},
        {"circle on a box face", ColliderDesc::Box({1, 1}, {0, 0}), ColliderDesc::Circle(1.0f, {2.0f, 0.5f}), true},
        {"circle just off a box face", ColliderDesc::Box({1, 1}, {0, 0}), ColliderDesc::Circle(1.0f, {justOver, 0.5f}),
         false},
        {"boxes sharing an edge", ColliderDesc::Box({1, 1}, {0, 0}), ColliderDesc::Box({1, 1}, {2.0f, 0.3f}), true},
        {"boxes a float step apart", ColliderDesc::Box({1, 1}, {0, 0}), ColliderDesc::Box({1, 1}, {justOver, 0.3f}),
         false},
    };
    for (const EdgeCase& c : cases) {
        PhysicsWorld world;
        const ColliderId a = world.Create(Trigger(c.a));
        const ColliderId b = world.Create(c.b);
        world.Step();
        EXPECT_EQ(world.IsTouching(a, b), c.touching) << c.name;
        EXPECT_EQ(world.Events().size(), c.touching ? 1u : 0u) << c.name;
    }
}

// A circle near the end of a long box turned 45 degrees, given in the box's own frame so the
// expected answer is plain: inside when the circle reaches the box.
struct RotatedCase {
    float localX, localY, radius;
    bool touching;
};

TEST(Contacts, CircleAgainstRotatedBoxCorner) {
    const float c = std::sqrt(0.5f);
    const RotatedCase cases[] = {
        {2.3f, 0.0f, 0.25f, false},  // beyond the end face by 0.3
        {2.3f, 0.0f, 0.35f, true},
        {2.2f, 0.7f, 0.25f, false},  // off the corner by 0.283
        {2.2f, 0.7f, 0.30f, true},
        {1.06f, -1.06f, 0.25f, false},  // world (1.5, 0): inside the unturned box, outside the turned one
        {1.9f, 0.45f, 0.01f, true},     // just inside the corner
    };
    for (const RotatedCase& rc : cases) {
        PhysicsWorld world;
        const ColliderId box = world.Create(ColliderDesc::Box({2.0f, 0.5f}, {10, 20}, 45.0f));
        const Vec2 p{10 + c * rc.localX - c * rc.localY, 20 + c * rc.localX + c * rc.localY};
        const ColliderId circle = world.Create(Trigger(ColliderDesc::Circle(rc.radius, p)));
        world.Step();
        EXPECT_EQ(world.IsTouching(box, circle), rc.touching) << rc.localX << "," << rc.localY << " r " << rc.radius;
    }

    // Turning the box a quarter later lays it along y.
    PhysicsWorld world;
    const ColliderId box = world.Create(ColliderDesc::Box({2.0f, 0.5f}));
    const ColliderId alongY = world.Create(Trigger(ColliderDesc::Circle(0.1f, {0, 1.8f})));
    const ColliderId alongX = world.Create(Trigger(ColliderDesc::Circle(0.1f, {1.8f, 0})));
    world.Step();
    EXPECT_FALSE(world.IsTouching(box, alongY));
    EXPECT_TRUE(world.IsTouching(box, alongX));
    world.SetRotation(box, 90.0f);
    world.Step();
    EXPECT_TRUE(world.IsTouching(box, alongY));
    EXPECT_FALSE(world.IsTouching(box, alongX));
}

TEST(Contacts, BoxAgainstBoxUsesTheBoxesOwnAxes) {
    // A thin box near the corner of a square: their bounding boxes overlap either way, so
    // only the separating axes tell the two cases apart.
    struct Case {
        float angle;
        bool touching;
    } cases[] = {{-45.0f, false}, {45.0f, true}, {135.0f, false}, {225.0f, true}};
    for (const Case& c : cases) {
        PhysicsWorld world;
        const ColliderId square = world.Create(ColliderDesc::Box({1, 1}));
        const ColliderId thin = world.Create(Trigger(ColliderDesc::Box({1.0f, 0.2f}, {1.5f, 1.5f}, c.angle)));
        world.Step();
        EXPECT_EQ(world.IsTouching(square, thin), c.touching) << c.angle;
    }
}

TEST(Contacts, OffsetAndScaleTurnWithTheBody) {
    // A detector 2 units ahead of a head (+y when unturned), scaled up twice.
    PhysicsWorld world;
    ColliderDesc detector = Trigger(ColliderDesc::Circle(0.5f));
    detector.offset = {0.0f, 2.0f};
    detector.scale = {2.0f, 2.0f};
    const ColliderId d = world.Create(detector);
    const ColliderId ahead = world.Create(ColliderDesc::Circle(0.1f, {0, 4.0f}));  // offset 4 after scaling
    const ColliderId left = world.Create(ColliderDesc::Circle(0.1f, {-4.0f, 0}));
    world.Step();
    EXPECT_TRUE(world.IsTouching(d, ahead));
    EXPECT_FALSE(world.IsTouching(d, left));
    world.SetRotation(d, 90.0f);  // counter-clockwise: +y turns to -x
    world.Step();
    EXPECT_FALSE(world.IsTouching(d, ahead));
    EXPECT_TRUE(world.IsTouching(d, left));
}

TEST(Contacts, LayerMatrixAndTriggerRuleDecideWhatIsReported) {
    PhysicsWorld world;
    world.Layers().SetCollision(L::kHead, L::kMass, false);
    const ColliderId head = world.Create(Trigger(ColliderDesc::Circle(1.0f, {0, 0}, L::kHead)));
    const ColliderId body = world.Create(Trigger(ColliderDesc::Circle(1.0f, {0.5f, 0}, L::kMass)));
    const ColliderId wall = world.Create(ColliderDesc::Box({5, 0.5f}, {0, 0}, 0.0f, L::kBound));
    const ColliderId solid = world.Create(ColliderDesc::Circle(1.0f, {0, 0.2f}, L::kBound));
    world.Step();
    EXPECT_FALSE(world.IsTouching(head, body)) << "head and body layers are switched off";
    EXPECT_TRUE(world.IsTouching(head, wall));
    EXPECT_TRUE(world.IsTouching(body, wall));
    EXPECT_FALSE(world.IsTouching(wall, solid)) << "two solid colliders never report";
    EXPECT_EQ(world.Events().size(), 4u);  // head-wall, head-solid, body-wall, body-solid

    world.Layers().SetCollision(L::kMass, L::kHead, true);  // symmetric
    world.Step();
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactType::Enter);
    EXPECT_TRUE(world.IsTouching(body, head));

    world.SetLayer(body, L::kConsumable);
    world.Layers().SetCollision(L::kConsumable, L::kBound, false);
    world.Step();  // body-wall and body-solid end; head-body goes on as Head-Consumable
    EXPECT_EQ(world.Events().size(), 2u);
    for (const ContactEvent& e : world.Events()) EXPECT_EQ(e.type, ContactType::Exit);
    EXPECT_TRUE(world.IsTouching(head, body));

    world.SetTrigger(head, false);
    world.SetTrigger(body, false);
    world.Step();  // nothing left a trigger
    EXPECT_EQ(world.Events().size(), 3u);
    EXPECT_EQ(world.ContactCount(head), 0);
}

TEST(Contacts, DisableAndDestroyEndContactsWithExitAtTheNextStep) {
    PhysicsWorld world;
    int foodOwner = 0;
    const ColliderId head = world.Create(Trigger(ColliderDesc::Circle(1.0f, {0, 0}, L::kHead)));
    ColliderDesc foodDesc = ColliderDesc::Circle(0.5f, {0.5f, 0}, L::kConsumable);
    foodDesc.user = &foodOwner;
    const ColliderId food = world.Create(foodDesc);
    const ColliderId other = world.Create(ColliderDesc::Circle(0.5f, {-0.5f, 0}, L::kConsumable));
    world.Step();
    ASSERT_EQ(world.Events().size(), 2u);

    world.SetEnabled(food, false);
    EXPECT_FALSE(world.IsTouching(head, food)) << "the contact ends at once";
    EXPECT_EQ(world.Events().size(), 2u) << "the event buffer of the last step is left alone";
    world.SetEnabled(food, true);  // back on while still overlapping
    world.Step();
    EXPECT_EQ(Record(world), (std::vector<Recorded>{{ContactType::Exit, head.index, food.index},
                                                    {ContactType::Enter, head.index, food.index}}));

    world.Destroy(food);
    EXPECT_FALSE(world.IsValid(food));
    const ColliderId reused = world.Create(foodDesc);  // takes the freed slot
    EXPECT_EQ(reused.index, food.index);
    EXPECT_NE(reused, food);
    world.Step();
    ASSERT_EQ(world.Events().size(), 2u);
    const ContactEvent exitOld = world.Events()[0];
    EXPECT_EQ(exitOld.type, ContactType::Exit);
    EXPECT_EQ(exitOld.b, food);  // the stale id, still naming its owner
    EXPECT_EQ(exitOld.userB, &foodOwner);
    EXPECT_FALSE(world.IsValid(exitOld.b));
    EXPECT_EQ(world.Events()[1].type, ContactType::Enter);
    EXPECT_EQ(world.Events()[1].b, reused);

    world.SetEnabled(other, false);  // disabled and never re-enabled: one exit, then quiet
    world.Step();
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactType::Exit);
    EXPECT_EQ(world.Events()[0].b, other);
    world.Step();
    EXPECT_TRUE(world.Events().empty());
}

TEST(Contacts, CallbacksMayDisableDestroyAndCreateWhileEventsAreDelivered) {
    // A head lands on three pieces of food at once; eating the first despawns the others
    // and spawns a fresh piece, as the game's pool does.
    PhysicsWorld world;
    const ColliderId head = world.Create(Trigger(ColliderDesc::Circle(1.0f, {0, 0}, L::kHead)));
    std::vector<ColliderId> food;
    for (int i = 0; i < 3; ++i)
        food.push_back(world.Create(ColliderDesc::Circle(0.3f, {0.2f * static_cast<float>(i), 0.5f}, L::kConsumable)));
    world.Step();

    const std::vector<ContactEvent>& events = world.Events();
    const ContactEvent* before = events.data();
    ASSERT_EQ(events.size(), 3u);
    int delivered = 0;
    for (const ContactEvent& e : events) {
        ++delivered;
        if (e.b == food[0]) {
            world.SetEnabled(food[1], false);
            world.Destroy(food[2]);
            world.Destroy(food[0]);
            for (int i = 0; i < 50; ++i) world.Create(ColliderDesc::Circle(0.3f, {0.0f, 0.1f}, L::kConsumable));
        }
    }
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(events.data(), before);
    EXPECT_EQ(world.ContactCount(head), 0);

    world.Step();
    int exits = 0, enters = 0;
    for (const ContactEvent& e : world.Events()) (e.type == ContactType::Exit ? exits : enters) += 1;
    EXPECT_EQ(exits, 3);
    EXPECT_EQ(enters, 50);
    EXPECT_EQ(world.Events()[0].b, food[1]) << "exits come in the order they were caused";
    EXPECT_EQ(world.Events()[1].b, food[2]);
    EXPECT_EQ(world.Events()[2].b, food[0]);
}

TEST(Contacts, EndingContactsInACrowdGivesTheExitsAScanWouldGive) {
    // A crowd where every collider touches dozens of others, churned hard between steps:
    // disabling, destroying (also a collider just disabled), re-enabling and creating. The
    // events must be exactly what a plain list of contacts gives: the exits of each ended
    // collider in the order they were caused, each one's listed by the other side's slot and
    // naming the ids and owners as they were; then the step's own changes sorted by pair.
    PhysicsWorld world;
    testing::RandomScene scene(23);
    scene.half_ = 6.0f;
    uint64_t serial = 0;
    auto make = [&] {
        ColliderDesc d = scene.RandomDesc();
        d.userData = ++serial;
        return world.Create(d);
    };
    std::vector<ColliderId> ids;
    for (int i = 0; i < 250; ++i) ids.push_back(make());

    struct Expected {
        ContactType type;
        ColliderId a, b;
        uint64_t userDataA, userDataB;
        bool operator==(const Expected&) const = default;
    };
    std::map<uint32_t, ColliderId> live;  // slot -> current id
    std::map<uint32_t, uint64_t> owner;   // slot -> userData
    for (const ColliderId id : ids) {
        live[id.index] = id;
        owner[id.index] = world.Describe(id)->userData;
    }
    std::set<std::pair<uint32_t, uint32_t>> model;
    world.Step();
    model = testing::RandomScene::BruteForcePairs(world, ids);
    size_t endedInAll = 0;
    for (int round = 0; round < 12; ++round) {
        std::vector<Expected> expected;
        auto end = [&](uint32_t slot) {
            for (auto it = model.begin(); it != model.end();) {
                if (it->first == slot || it->second == slot) {
                    expected.push_back(
                        {ContactType::Exit, live[it->first], live[it->second], owner[it->first], owner[it->second]});
                    it = model.erase(it);
                } else {
                    ++it;
                }
            }
        };
        for (ColliderId& id : ids) {
            const float roll = scene.Uniform(0.0f, 1.0f);
            const bool enabled = world.IsEnabled(id);
            if (roll < 0.08f && enabled) {
                end(id.index);
                world.SetEnabled(id, false);
            } else if (roll < 0.12f) {
                if (enabled) end(id.index);
                if (roll < 0.10f && enabled) world.SetEnabled(id, false);  // disabled first: ends nothing more
                world.Destroy(id);
                id = make();
                live[id.index] = id;
                owner[id.index] = world.Describe(id)->userData;
            } else if (roll < 0.2f && !enabled) {
                world.SetEnabled(id, true);
            }
        }
        endedInAll += expected.size();
        for (const auto& [lo, hi] : model) {
            ASSERT_TRUE(world.IsTouching(live[lo], live[hi])) << "round " << round;
        }
        for (const ColliderId id : ids) {
            int count = 0;
            for (const auto& [lo, hi] : model) count += (lo == id.index || hi == id.index) ? 1 : 0;
            ASSERT_EQ(world.ContactCount(id), count) << "round " << round;
        }

        world.Step();
        const std::set<std::pair<uint32_t, uint32_t>> now = testing::RandomScene::BruteForcePairs(world, ids);
        std::set<std::pair<uint32_t, uint32_t>> changed;
        std::set_symmetric_difference(model.begin(), model.end(), now.begin(), now.end(),
                                      std::inserter(changed, changed.end()));
        for (const auto& [lo, hi] : changed)
            expected.push_back({now.count({lo, hi}) ? ContactType::Enter : ContactType::Exit, live[lo], live[hi],
                                owner[lo], owner[hi]});
        std::vector<Expected> got;
        for (const ContactEvent& e : world.Events()) got.push_back({e.type, e.a, e.b, e.userDataA, e.userDataB});
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (size_t k = 0; k < got.size(); ++k)
            ASSERT_TRUE(got[k] == expected[k])
                << "round " << round << " event " << k << ": " << got[k].a.index << "-" << got[k].b.index
                << " instead of " << expected[k].a.index << "-" << expected[k].b.index;
        model = now;
    }
    EXPECT_GT(endedInAll, 1000u) << "the crowd should end many contacts";
}

TEST(Contacts, SameSceneGivesTheSameEventsInTheSameOrder) {
    auto run = [](uint32_t seed) {
        PhysicsWorld world;
        testing::RandomScene scene(seed);
        std::vector<ColliderId> ids;
        for (int i = 0; i < 400; ++i) ids.push_back(world.Create(scene.RandomDesc()));
        std::vector<Recorded> log;
        for (int step = 0; step < 20; ++step) {
            world.Step();
            const std::vector<Recorded> events = Record(world);
            log.insert(log.end(), events.begin(), events.end());
            scene.Churn(world, ids);
        }
        return log;
    };
    const std::vector<Recorded> first = run(11);
    EXPECT_GT(first.size(), 200u);
    EXPECT_EQ(first, run(11));

    // Within one step, this step's changes come sorted by slot.
    PhysicsWorld world;
    std::vector<ColliderId> pieces;
    for (int i = 0; i < 6; ++i)
        pieces.push_back(world.Create(ColliderDesc::Circle(0.2f, {0.1f * static_cast<float>(5 - i), 0}, L::kConsumable)));
    const ColliderId head = world.Create(Trigger(ColliderDesc::Circle(1.0f, {0, 0}, L::kHead)));
    world.Step();
    ASSERT_EQ(world.Events().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(world.Events()[i].a, pieces[i]);
        EXPECT_EQ(world.Events()[i].b, head);
    }
}

TEST(Contacts, ANewColliderTakesTheLowestFreeSlotWhateverOrderTheOldOnesWent) {
    // Two worlds holding the same live colliders, reached by different histories, give the
    // next colliders the same slots, so their events come in the same order.
    auto slotsAfter = [](const std::vector<int>& destroyOrder) {
        PhysicsWorld world;
        std::vector<ColliderId> ids;
        for (int i = 0; i < 6; ++i) ids.push_back(world.Create(ColliderDesc::Circle(0.2f, {}, L::kConsumable)));
        for (int i : destroyOrder) world.Destroy(ids[static_cast<size_t>(i)]);
        world.Step();
        std::vector<uint32_t> slots;
        for (int i = 0; i < 4; ++i) slots.push_back(world.Create(ColliderDesc::Circle(0.2f, {}, L::kConsumable)).index);
        return slots;
    };
    const std::vector<uint32_t> expected{1, 3, 4, 6};
    EXPECT_EQ(slotsAfter({4, 1, 3}), expected);
    EXPECT_EQ(slotsAfter({1, 3, 4}), expected);
    EXPECT_EQ(slotsAfter({3, 4, 1}), expected);
}

// A level played after another one: the earlier level's colliders went in whatever order its
// objects were destroyed or handed back to their pools. The next level's colliders still take
// the slots a level played first gets, so their contacts come in the same order.
TEST(Contacts, ASceneBuiltAfterOthersWentGivesTheEventsOfOneBuiltFirst) {
    auto play = [](PhysicsWorld& world) {
        testing::RandomScene scene(5);
        std::vector<ColliderId> ids;
        for (int i = 0; i < 300; ++i) ids.push_back(world.Create(scene.RandomDesc()));
        std::vector<Recorded> log;
        for (int step = 0; step < 10; ++step) {
            world.Step();
            const std::vector<Recorded> events = Record(world);
            log.insert(log.end(), events.begin(), events.end());
            scene.Churn(world, ids);
        }
        return log;
    };
    PhysicsWorld first;
    const std::vector<Recorded> expected = play(first);
    ASSERT_GT(expected.size(), 100u);

    PhysicsWorld later;
    testing::RandomScene earlier(9);
    std::vector<ColliderId> gone;
    for (int i = 0; i < 400; ++i) gone.push_back(later.Create(earlier.RandomDesc()));
    later.Step();
    // Every other one, then the rest from the back.
    for (std::size_t i = 0; i < gone.size(); i += 2) later.Destroy(gone[i]);
    for (std::size_t i = gone.size() - 1; i < gone.size(); i -= 2) later.Destroy(gone[i]);
    later.Step();
    EXPECT_EQ(play(later), expected);
}

TEST(Contacts, GridAgreesWithTestingEveryPair) {
    // Mixed sizes, offsets, scales, walls and layers, with churn every step; also with a
    // forced small cell size so nearly everything is a "large" shape.
    for (const float cellSize : {0.0f, 0.3f, 6.0f}) {
        PhysicsWorld world;
        world.SetCellSize(cellSize);
        world.Layers().SetCollision(0, 0, false);
        world.Layers().SetCollision(1, 2, false);
        testing::RandomScene scene(5);
        std::vector<ColliderId> ids;
        for (int i = 0; i < 300; ++i) ids.push_back(world.Create(scene.RandomDesc()));
        std::set<std::pair<uint32_t, uint32_t>> fromEvents;
        for (int step = 0; step < 25; ++step) {
            world.Step();
            for (const ContactEvent& e : world.Events()) {
                const auto key = std::make_pair(e.a.index, e.b.index);
                if (e.type == ContactType::Enter) {
                    EXPECT_TRUE(fromEvents.insert(key).second) << "entered twice";
                } else {
                    EXPECT_EQ(fromEvents.erase(key), 1u) << "exit without enter";
                }
            }
            ASSERT_EQ(fromEvents, testing::RandomScene::BruteForcePairs(world, ids))
                << "cell size " << cellSize << " step " << step;
            scene.Churn(world, ids);
        }
        EXPECT_GT(fromEvents.size(), 20u);
    }
}

}  // namespace
}  // namespace physics
