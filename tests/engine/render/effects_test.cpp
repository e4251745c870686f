// Trails, particles and the curves they sample.

#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/render/animation_curve.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/render_test_util.h"

namespace {

using engine::AnimationCurve;
using engine::Vec2;
using render_test::RenderFixture;

TEST(AnimationCurveTest, EvaluatesLinearAndSmoothCurvesWithinTheirKeys) {
    AnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.3f), 1);  // no curve: no change

    AnimationCurve c;
    c.AddKey(1, 0.6f);
    c.AddKey(0, 1);  // keys keep time order whatever order they arrive in
    c.AddKey(0.5f, 0.2f);
    struct Case {
        float t, linear;
    } cases[] = {{-1, 1}, {0, 1}, {0.25f, 0.6f}, {0.5f, 0.2f}, {0.75f, 0.4f}, {1, 0.6f}, {7, 0.6f}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.linear, 1e-5f) << k.t;

    // Smooth: passes through every key, eases in between and never leaves the keys' range.
    c.interpolation = engine::CurveInterpolation::Smooth;
    EXPECT_NEAR(c.Evaluate(0.5f), 0.2f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(1), 0.6f, 1e-5f);
    for (int i = 0; i <= 100; ++i) {
        float v = c.Evaluate(i / 100.0f);
        EXPECT_GE(v, 0.2f - 1e-5f);
        EXPECT_LE(v, 1 + 1e-5f);
    }
    EXPECT_LT(c.Evaluate(0.45f), 0.2f + (1 - 0.2f) * 0.1f);  // flat near the minimum, not a kink

    // Rebuilt every frame like the worm's width curve: a key added at the end time wins there.
    c.Clear();
    for (int k = 0; k < 10; ++k) c.AddKey(k / 9.0f, 1);
    c.AddKey(1, 0.6f);
    EXPECT_NEAR(c.Evaluate(1), 0.6f, 1e-6f);

    engine::Gradient g = engine::Gradient::TwoColor({1, 0, 0, 1}, {0, 0, 1, 0});
    engine::Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
}

class TrailTest : public RenderFixture {
protected:
    void Step(engine::GameObject* go, Vec2 to) {
        go->transform().SetPosition({to.x, to.y, 0});
        world.Frame(0.1);
    }
};

TEST_F(TrailTest, RecordsMovementDropsOldPointsAndClears) {
    MakeCamera(20);
    auto* go = world.CreateGameObject("flag");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->time = 0.35f;
    trail->minVertexDistance = 0.5f;
    trail->widthCurve = AnimationCurve::Linear(0, 1, 1, 0);

    Step(go, {0, 0});
    Step(go, {0.2f, 0});  // too close to the last point: not recorded
    EXPECT_EQ(trail->positionCount(), 1);
    Step(go, {1, 0});
    Step(go, {2, 0});
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(2), (Vec2{2, 0}));

    // Drawn thick at the object, thin at the old end.
    engine::RenderFrame(world, list);
    ASSERT_FALSE(list.vertices.empty());
    engine::Camera* cam = engine::Camera::main();
    float nearHead = 0, nearTail = 0;
    for (const auto& v : list.vertices) {
        engine::Vec3 w = cam->WindowToWorldPoint(v.position);
        if (std::fabs(w.x - 2) < 1e-3f) nearHead = std::max(nearHead, std::fabs(w.y));
        if (std::fabs(w.x - 1) < 1e-3f) nearTail = std::max(nearTail, std::fabs(w.y));
    }
    EXPECT_NEAR(nearHead, 0.5f, 1e-3f);
    EXPECT_LT(nearTail, nearHead * 0.8f);

    // Standing still, the old points age out; only the spot where it stands is kept.
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), (Vec2{2, 0}));
    Step(go, {50, 0});
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = false;
    Step(go, {60, 0});
    EXPECT_EQ(trail->positionCount(), 0);
}

class ParticleTest : public RenderFixture {};

TEST_F(ParticleTest, BurstLivesOutItsLifetimeAndReportsTheStopOnce) {
    MakeCamera();
    auto* fx = world.CreateGameObject("sparkle")->AddComponent<engine::ParticleSystem>();
    fx->looping = false;
    fx->duration = 0.5f;
    fx->rateOverTime = 0;
    fx->bursts.push_back({0, 20});
    fx->startLifetime = {0.3f, 0.6f};
    fx->startSpeed = 2;
    fx->maxParticles = 12;
    int stopped = 0;
    fx->onStopped.Subscribe([&] { ++stopped; });

    world.Frame(1.0 / 60);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 12);  // capped
    engine::RenderFrame(world, list);
    EXPECT_EQ(list.indices.size(), 12u * 6u);
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(stopped, 1);
    engine::RenderFrame(world, list);
    EXPECT_TRUE(list.indices.empty());
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    MakeCamera();
    auto run = [&](std::uint64_t seed) {
        engine::Random::Seed(seed);
        auto* go = world.CreateGameObject("dust");
        auto* fx = go->AddComponent<engine::ParticleSystem>();
        fx->rateOverTime = 30;
        fx->shapeRadius = 1;
        fx->startSpeed = {1, 3};
        fx->gravity = {0, -4};
        for (int i = 0; i < 21; ++i) fx->Simulate(1.0f / 60);
        engine::RenderFrame(world, list);
        std::vector<Vec2> positions;
        for (const auto& v : list.vertices) positions.push_back(v.position);
        world.Destroy(go);
        world.Frame(0);
        return positions;
    };
    std::vector<Vec2> a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), 4u * 10u);  // 30 a second for 0.35 s
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
