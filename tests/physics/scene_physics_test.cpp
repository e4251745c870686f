// Colliders on scene objects: contacts reach the components of both objects, follow the
// transforms, end on disable or destruction, and queries name the colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d.h"
#include "engine/world.h"
#include "physics/scene_physics.h"

using namespace engine;

namespace {

// Runs colliders attached to scene objects through whole world frames, then compares what the
// contact callbacks and the static ray and circle queries report. Each ball carries a listener
// that turns its callbacks into text, so both sides of a contact can be compared in order. Tests
// move, turn, deactivate or destroy objects and then step the world before reading a result.
struct Listener : Component {
    std::vector<std::string> log;
    void OnTriggerEnter2D(Collider2D* other) override { log.push_back("enter:" + other->gameObject()->name); }
    void OnTriggerExit2D(Collider2D* other) override { log.push_back("exit:" + other->gameObject()->name); }
};

struct ScenePhysicsTest : ::testing::Test {
    GameObject* Ball(const std::string& name, Vec2 at, float radius, const char* layer) {
        GameObject* o = world.CreateGameObject(name);
        o->layer = Physics2D::NameToLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        o->AddComponent<Listener>();
        return o;
    }
    void Step() { world.Frame(0.02); }
    // Must stay above physics: members are built in order, so physics gets a finished world and is
    // torn down before it.
    World world;
    physics::ScenePhysics physics{world};
};

TEST_F(ScenePhysicsTest, EnterOnceExitWhenApartOrDisabledAndFollowTheTransform) {
    GameObject* head = Ball("head", {0, 0}, 0.5f, "Head");
    GameObject* food = Ball("food", {3, 0}, 0.5f, "Consumable");
    auto* h = head->GetComponent<Listener>();
    auto* f = food->GetComponent<Listener>();
    // Centres 3 apart with radii adding up to 1, so there is no contact yet.
    Step();
    EXPECT_TRUE(h->log.empty());

    // The gap shrinks to 0.5, less than 1. The second step shows that a lasting contact does not
    // enter again.
    head->transform().SetPosition({2.5f, 0, 0});
    Step();
    Step();
    EXPECT_EQ(h->log, (std::vector<std::string>{"enter:food"}));
    EXPECT_EQ(f->log, (std::vector<std::string>{"enter:head"}));

    food->SetActive(false);  // deactivating ends the contact with an exit to the other side
    Step();
    EXPECT_EQ(h->log, (std::vector<std::string>{"enter:food", "exit:food"}));
    food->SetActive(true);
    Step();
    EXPECT_EQ(h->log.back(), "enter:food");

    head->transform().SetPosition({-5, 0, 0});
    Step();
    EXPECT_EQ(h->log.back(), "exit:food");
}

TEST_F(ScenePhysicsTest, AHandlerThatDestroysTheOtherSideIsSafe) {
    struct Eater : Component {
        int eaten = 0;
        void OnTriggerEnter2D(Collider2D* other) override {
            ++eaten;
            world().Destroy(other->gameObject());
        }
    };
    GameObject* head = Ball("head", {0, 0}, 1, "Head");
    auto* eater = head->AddComponent<Eater>();
    // Centres run from x = 0 to 0.4 with radius 0.2, so all five lie inside the head at once and
    // the handler destroys objects while other contacts are pending.
    for (int i = 0; i < 5; ++i) Ball("food" + std::to_string(i), {0.1f * i, 0}, 0.2f, "Consumable");
    Step();
    Step();
    EXPECT_EQ(eater->eaten, 5);
    Step();
    EXPECT_EQ(eater->eaten, 5);
}

TEST_F(ScenePhysicsTest, QueriesNameTheColliderAndRespectMasksAndRotation) {
    GameObject* wall = world.CreateGameObject("wall");
    wall->layer = Physics2D::NameToLayer("Bound");
    wall->transform().SetPosition({5, 0, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 10});
    Ball("mass", {0, 3}, 0.5f, "Mass");
    Step();

    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, LayerMask::GetMask({"Bound"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // The wall is 1 wide around x = 5, so its near face is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 20, LayerMask::GetMask({"Mass"})));

    // A quarter turn lays the wall flat: the ray along x now passes below its end.
    wall->transform().SetZAngle(90);
    Step();
    // Turned, the wall covers y from -0.5 to 0.5, so a ray at y = 2 misses. Upright it reached y =
    // 5 and would have been hit, so a stale rotation fails here.
    EXPECT_FALSE(Physics2D::Raycast({0, 2}, {1, 0}, 20, LayerMask::GetMask({"Bound"})));

    Collider2D* found = Physics2D::OverlapCircle({0, 3.2f}, 0.1f, LayerMask::All());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject()->name, "mass");
}

}  // namespace
