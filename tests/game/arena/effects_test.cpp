// The small effect components on arena items and walls: bouncing look values and spinning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/arena/effects/material_effects.h"
#include "game/arena/effects/spin_effects.h"

namespace {

using engine::Vec3;

// Fixed step in seconds, so 30 frames make half a second of game time.
constexpr double kFrame = 1.0 / 60;

struct Effects : ::testing::Test {
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // Declared before the world, so it is destroyed after it and still captures what the world
    // logs while being torn down.
    engine::LogCapture log;
    engine::World world;
};

// The speed is a step per frame, not per second: 0.1 moves the value by 0.1 on each frame,
// whatever the frame's length. The start value comes from the renderer's emission.
TEST_F(Effects, MaterialValueBouncesBetweenItsBoundsByAFixedStepPerFrame) {
    engine::GameObject* o = world.CreateGameObject("Glow");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->emission = 0.95f;
    auto* mod = o->AddComponent<game::MaterialValueModifier>();
    mod->propertyName = "_Emission";
    mod->valueMin = 0;
    mod->valueMax = 1;
    mod->speed = 0.1f;
    // 0.95 goes over the top: clamped to 1 and the step turns round.
    const std::vector<float> expected{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Run(1);
        EXPECT_NEAR(sprite->emission, expected[i], 1e-4f) << "frame " << i + 1;
        if (i == 0) {
            EXPECT_FLOAT_EQ(mod->speed, -0.1f);
        }
    }
    // At the bottom it turns round again and never goes below it.
    float lowest = 1;
    // Rounding may leave the value just above 0 after the first of these frames and delay the turn
    // by one, so the checks ask only for the lower bound and a positive step, not for exact
    // values.
    for (int i = 0; i < 3; ++i) {
        Run(1);
        lowest = std::min(lowest, sprite->emission);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_GT(mod->speed, 0.0f);
    Run(5);
    EXPECT_GT(sprite->emission, 0.35f);
    // A name the renderer does not have: logged once, the value still bounces.
    engine::GameObject* other = world.CreateGameObject("Plain");
    other->AddComponent<engine::SpriteRenderer>();
    auto* unknown = other->AddComponent<game::MaterialValueModifier>();
    unknown->valueMax = 1;
    Run(3);
    // Neither start value nor speed is set here, so 0.3 after three frames rests on the
    // component's defaults.
    EXPECT_NEAR(unknown->value, 0.3f, 1e-4f);
    // The log is not cleared in between, so the single warning also shows that the first modifier
    // logged none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// Different angle triples can describe the same rotation, so the round trip is compared as
// quaternions. A quaternion and its negative are the same rotation too, hence the absolute value
// of the dot product, which is 1 when they match.
TEST_F(Effects, EulerAnglesRoundTrip) {
    const std::vector<Vec3> cases{{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {10, 200, 300}, {80, 10, 20}};
    for (const Vec3& e : cases) {
        const engine::Quat q = game::QuatFromEuler(e);
        const engine::Quat back = game::QuatFromEuler(game::EulerFromQuat(q));
        const float dot = std::fabs(q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w);
        EXPECT_NEAR(dot, 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // Pins the unit and the axis, which a round trip alone would miss if both conversions shared
    // the same mistake.
    EXPECT_NEAR(game::QuatFromEuler({0, 0, 90}).ZAngle(), 90.0f, 1e-3f);
}

TEST_F(Effects, RotateAndSpinnerTurnFromTheirStartingRotation) {
    engine::GameObject* coin = world.CreateGameObject("Coin");
    // Set before the first frame, because Rotate takes its starting angles from the transform when
    // it starts.
    coin->transform().SetZAngle(30);
    auto* rotate = coin->AddComponent<game::Rotate>();
    Run(30);  // Start comes right before the first of 30 frames of turning
    EXPECT_NEAR(rotate->angle.z, 30.0f, 1e-3f);
    EXPECT_NEAR(rotate->angle.y, 50.0f, 0.01f);  // 100 °/s for 0.5 s
    const engine::Quat want = game::QuatFromEuler(rotate->angle);
    // Compares the transform with the tracked angles through the same absolute dot product, so the
    // sign of the quaternion does not matter.
    EXPECT_NEAR(std::fabs(coin->transform().rotation().w * want.w + coin->transform().rotation().y * want.y +
                          coin->transform().rotation().x * want.x + coin->transform().rotation().z * want.z),
                1.0f, 1e-5f);

    engine::GameObject* gem = world.CreateGameObject("Gem");
    gem->transform().SetZAngle(10);
    auto* spinner = gem->AddComponent<game::Spinner>();
    // Degrees per second for each axis: after 0.5 s, y is 0 + 60 = 60 and z is 10 + 30 = 40, so
    // the turn adds to the starting angle.
    spinner->rotationSpeed = {0, 120, 60};
    Run(30);
    EXPECT_NEAR(spinner->lastEulerAngles.y, 60.0f, 0.01f);
    EXPECT_NEAR(spinner->lastEulerAngles.z, 40.0f, 0.01f);
}

}  // namespace
