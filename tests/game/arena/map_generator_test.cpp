#include <cmath>

#include "arena_test_world.h"

namespace arena_test {
namespace {

using engine::Vec3;

struct MapGeneratorTest : ArenaWorld {
    MapGeneratorTest() {
        sites = world.CreateGameObject("Obstacles");
        const Vec3 at[] = {{10, 10, 0}, {-12, 4, 0}, {3, -15, 0}};
        for (Vec3 p : at) world.CreateGameObject("Site", &sites->transform())->transform().SetPosition(p);
        generator = game::AttachMapGenerator(sites);
    }
    engine::GameObject* sites = nullptr;
    game::MapGenerator* generator = nullptr;
};

// One obstacle per site, as its child, at the site, turned by a whole number of degrees; placed
// once: a second start during the match adds nothing.
TEST_F(MapGeneratorTest, PlacesOneObstaclePerSiteOnce) {
    // Attaching alone must place nothing, so the children counted further down can only come from
    // Init.
    for (engine::Transform* site : sites->transform().children()) EXPECT_EQ(site->childCount(), 0u);
    generator->Init();
    generator->Init();
    for (engine::Transform* site : sites->transform().children()) {
        ASSERT_EQ(site->childCount(), 1u);
        engine::Transform* obstacle = site->GetChild(0);
        EXPECT_LT(DistanceXY(obstacle->position(), site->position()), 1e-4f);
        EXPECT_EQ(obstacle->gameObject()->tag, "Bound");
        const float angle = obstacle->ZAngle();
        EXPECT_NEAR(angle, std::round(angle), 1e-2f);
    }
    Step(600);
    for (engine::Transform* site : sites->transform().children()) EXPECT_EQ(site->childCount(), 1u);
}

TEST_F(MapGeneratorTest, UnrotatedWhenRandomRotationIsOff) {
    generator->RandomRotation = false;
    generator->Init();
    for (engine::Transform* site : sites->transform().children())
        EXPECT_EQ(site->GetChild(0)->rotation(), engine::Quat::Identity());
}

// Hidden by day with the generator's object, the obstacles block neither placement nor heads.
TEST_F(MapGeneratorTest, HiddenObstaclesTakeNoRoom) {
    generator->Init();
    sites->SetActive(false);
    // The query waits two steps after each switch, so the test does not require a change to show
    // at once.
    Step(2);
    EXPECT_EQ(engine::Physics2D::OverlapCircle({10, 10}, 0.8f, engine::LayerMask::GetMask({"Bound"})), nullptr);
    sites->SetActive(true);
    Step(2);
    EXPECT_NE(engine::Physics2D::OverlapCircle({10, 10}, 0.8f, engine::LayerMask::GetMask({"Bound"})), nullptr);
}

}  // namespace
}  // namespace arena_test
