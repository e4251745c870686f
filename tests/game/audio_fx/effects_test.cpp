// The small effect components: scrolling textures, bouncing look values, random idle variations,
// self-removal (timed and after particles), spinning, lights growing in, random colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/light_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/world.h"
#include "game/audio_fx/effects/auto_destructor.h"
#include "game/audio_fx/effects/auto_random_value.h"
#include "game/audio_fx/effects/light_auto_spawn.h"
#include "game/audio_fx/effects/material_effects.h"
#include "game/audio_fx/effects/spin_effects.h"
#include "game/worm/pet_controller.h"

namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kPuff = "Test/Puff";

// Gives the tests a world, a captured log and one registered template for pool spawns. The fixed
// seed makes the random picks repeat from run to run.
struct Effects : ::testing::Test {
    Effects() {
        engine::Random::Seed(5);
        world.templates().Register(kPuff, [](engine::World& w, engine::Transform* parent) {
            return w.CreateGameObject("Puff", parent);
        });
    }
    // The time scale is global and outlives the world, so a test that pauses time would otherwise
    // leave the next one paused.
    ~Effects() override { engine::Time::SetTimeScale(1); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // An inactive object, so its components are configured before they are enabled (as a
    // scene's are).
    engine::GameObject* Configured(std::string name) {
        engine::GameObject* o = world.CreateGameObject(std::move(name));
        o->SetActive(false);
        return o;
    }
    // Declared before the world, so it is built first and destroyed last and covers the world's
    // whole life.
    engine::LogCapture log;
    engine::World world;
};

TEST_F(Effects, MaterialValueBouncesBetweenItsBoundsByAFixedStepPerFrame) {
    engine::GameObject* o = world.CreateGameObject("Glow");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    // One step of 0.1 from here gives 1.05, which makes the very first frame exercise the clamp at
    // the top.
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
    // After ten frames the value is about 0.1. Rounding decides whether the next step reaches 0 or
    // stops just above it, so the turn can come a frame later; three frames cover both cases.
    for (int i = 0; i < 3; ++i) {
        Run(1);
        lowest = std::min(lowest, sprite->emission);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_GT(mod->speed, 0.0f);
    Run(5);
    // Five more steps upwards add about 0.5, so the bound holds whichever frame the turn fell on.
    EXPECT_GT(sprite->emission, 0.35f);
    // A name the renderer does not have: logged once, the value still bounces.
    engine::GameObject* other = world.CreateGameObject("Plain");
    other->AddComponent<engine::SpriteRenderer>();
    auto* unknown = other->AddComponent<game::MaterialValueModifier>();
    unknown->valueMax = 1;
    Run(3);
    // The speed is not set here, so 0.3 after three frames also pins the default step of 0.1 and
    // the start at 0.
    EXPECT_NEAR(unknown->value, 0.3f, 1e-4f);
    // The count covers the whole test, so it also shows that the modifier on "_Emission" logged no
    // warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(Effects, ScrollingTextureMovesByItsSpeedPerSecond) {
    engine::GameObject* o = world.CreateGameObject("River");
    auto* strip = o->AddComponent<engine::StripRenderer>();
    strip->textureOffset = {0.1f, 0};
    auto* scroll = o->AddComponent<game::AutoScrollUV>();
    scroll->scrollSpeed = {0.3f, -0.6f};
    Run(30);  // the first frame starts it; 30 frames of movement from there
    const float seconds = 30 * static_cast<float>(kFrame);
    // The offset is expected to wrap into 0 to 1, and floor does that for negative values too:
    // after 0.5 s y is -0.3, which becomes 0.7, while x is 0.1 + 0.15 = 0.25.
    auto frac = [](float v) { return v - std::floor(v); };
    EXPECT_NEAR(strip->textureOffset.x, frac(0.1f + 0.3f * seconds), 1e-4f);
    EXPECT_NEAR(strip->textureOffset.y, frac(-0.6f * seconds), 1e-4f);
}

TEST_F(Effects, TimedRemovalCountsFromTheLastEnableAndObeysItsKind) {
    engine::GameObject* puff = world.pool().Spawn(kPuff, {});
    auto* timed = puff->AddComponent<game::AutoDestructor>();  // pool, after 1.5 s
    Run(60);
    timed->SetEnabled(false);
    // Two seconds have now passed since the component was added, more than its 1.5 s, so only the
    // disable can have kept the object.
    Run(60);
    EXPECT_TRUE(puff->activeSelf()) << "a disabled removal never happens";
    timed->SetEnabled(true);
    Run(84);  // 1.4 s
    EXPECT_TRUE(puff->activeSelf()) << "enabled again, it waits the whole time again";
    // Brings the wait since the last enable to 94 frames, about 1.57 s, just past the 1.5 s limit.
    Run(10);
    EXPECT_FALSE(puff->activeSelf());
    Run(1);
    EXPECT_EQ(world.pool().CountLive(kPuff), 0);

    struct Case {
        game::TypeDestroy type;
        bool destroyed;
    };
    for (const Case c : {Case{game::TypeDestroy::Disable, false}, Case{game::TypeDestroy::Destroy, true}}) {
        engine::GameObject* o = Configured("Spark");
        auto* d = o->AddComponent<game::AutoDestructor>();
        // With the pool switched off, typeDestroy decides what happens to the object.
        d->isPutToPool = false;
        d->typeDestroy = c.type;
        d->timeDestroy = 0.5f;
        o->SetActive(true);
        // The object may be destroyed during the run, which would leave the raw pointer dangling;
        // the handle can still be tested afterwards.
        engine::Handle<engine::GameObject> handle = o;
        // 0.5 s is 30 frames; the extra one absorbs rounding in the summed frame times.
        Run(31);
        EXPECT_EQ(!handle, c.destroyed);
        if (handle) {
            EXPECT_FALSE(handle->activeSelf());
        }
    }

    // Sent to the pool without coming from it: hidden, with a warning.
    engine::GameObject* loose = Configured("Loose");
    // isPutToPool keeps its default here, so the object is sent to the pool although
    // CreateGameObject made it.
    loose->AddComponent<game::AutoDestructor>()->timeDestroy = 0.1f;
    loose->SetActive(true);
    engine::Handle<engine::GameObject> looseHandle = loose;
    Run(8);
    ASSERT_TRUE(looseHandle) << "an object from no pool is kept";
    EXPECT_FALSE(loose->activeSelf());
    EXPECT_TRUE(log.Contains("not spawned from the pool"));
}

TEST_F(Effects, ParticleEffectGoesBackToThePoolOnceItsParticlesAreGone) {
    engine::GameObject* fx = world.pool().Spawn(kPuff, {});
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    // A looping system would keep emitting, and the wait for the last particle would not end.
    ps->looping = false;
    ps->duration = 0.2f;
    // Emission stops at 0.2 s and a particle lives 0.3 s, so the last one is gone by about 0.5 s,
    // or frame 30. The checks at frames 12 and 72 lie well to either side.
    ps->startLifetime = {0.3f};
    ps->rateOverTime = 50;
    fx->AddComponent<game::AutoDestructorFX>();
    ps->Play();
    Run(12);
    EXPECT_TRUE(fx->activeSelf()) << "particles still fly";
    Run(60);
    EXPECT_FALSE(fx->activeSelf());
}

// Sets up a random idle picker on a pet animator. The stop value 0 lies outside the range 1 to 4,
// so no pick can produce it and end the picking by itself.
struct RandomIdle : Effects {
    RandomIdle() {
        engine::GameObject* o = world.CreateGameObject("Pet");
        animator = o->AddComponent<game::PetAnimator>();
        idle = o->AddComponent<game::AutoRandomValue>();
        idle->animator = animator;
        idle->valueParameter = "Idle";
        idle->minValue = 1;
        idle->maxValue = 4;
        idle->stopValue = 0;
        idle->transitionParameter = "Change";
        idle->percentCompleteBeforeCallTrigger = 0.5f;
        // Starts on a value other than the stop value, since with the stop value in place no pick
        // would follow.
        animator->SetInteger("Idle", 2);
    }
    game::PetAnimator* animator = nullptr;
    game::AutoRandomValue* idle = nullptr;
};

TEST_F(RandomIdle, PicksAValueInItsRangeAfterAShareOfTheStateInRealTime) {
    std::set<int> seen;
    engine::Time::SetTimeScale(0);  // paused: the wait is in real time
    // Forty rounds give each of the four values ample chance to appear.
    for (int round = 0; round < 40; ++round) {
        idle->OnStateEnter(1.0f);  // the pick comes 0.5 s in
        // Triggers add up over the rounds, so each round compares with the count at its own start.
        const int triggers = animator->TriggerCount("Change");
        // 28 frames are about 0.47 s and the 4 after them reach about 0.53 s, so the two checks
        // bracket the pick at 0.5 s.
        Run(28);
        EXPECT_EQ(animator->TriggerCount("Change"), triggers) << "too early";
        Run(4);
        EXPECT_EQ(animator->TriggerCount("Change"), triggers + 1);
        const int v = animator->GetInteger("Idle");
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u) << "both ends of the range come up";
}

TEST_F(RandomIdle, StopValueLeavingAndDisablingEndThePicks) {
    animator->SetInteger("Idle", 0);  // the stop value
    for (int i = 0; i < 5; ++i) {
        // A 0.2 s state puts the pick at 0.1 s, or 6 frames, so the 10 frames run here would be
        // enough to see one.
        idle->OnStateEnter(0.2f);
        Run(10);
    }
    EXPECT_EQ(animator->GetInteger("Idle"), 0);
    EXPECT_EQ(animator->TriggerCount("Change"), 0);

    // Leaves the stop value again; otherwise the checks below would pass without the exit or the
    // disable having any effect.
    animator->SetInteger("Idle", 2);
    idle->OnStateEnter(0.2f);
    idle->OnStateMachineExit();
    Run(10);
    EXPECT_EQ(animator->TriggerCount("Change"), 0);

    idle->OnStateEnter(0.2f);
    idle->SetEnabled(false);
    // Enabled again before the wait, so a missing trigger means the pending pick was dropped and
    // not merely held back by the disabled state.
    idle->SetEnabled(true);
    Run(10);
    EXPECT_EQ(animator->TriggerCount("Change"), 0) << "a disable drops the pending pick";
    // The same call without an interruption does trigger, which proves that the silent cases above
    // were not just too short.
    idle->OnStateEnter(0.2f);
    Run(10);
    EXPECT_EQ(animator->TriggerCount("Change"), 1);
}

TEST_F(Effects, EulerAnglesRoundTrip) {
    const std::vector<Vec3> cases{{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {10, 200, 300}, {80, 10, 20}};
    for (const Vec3& e : cases) {
        const engine::Quat q = game::QuatFromEuler(e);
        // The rotations are compared, not the angles, because different Euler triples can describe
        // the same rotation.
        const engine::Quat back = game::QuatFromEuler(game::EulerFromQuat(q));
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1
        // and its absolute value is checked.
        const float dot = std::fabs(q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w);
        EXPECT_NEAR(dot, 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(game::QuatFromEuler({0, 0, 90}).ZAngle(), 90.0f, 1e-3f);
}

TEST_F(Effects, RotateAndSpinnerTurnFromTheirStartingRotation) {
    engine::GameObject* coin = world.CreateGameObject("Coin");
    // The turn must be set before the first frame, because Start takes the starting angles from
    // the transform.
    coin->transform().SetZAngle(30);
    auto* rotate = coin->AddComponent<game::Rotate>();
    Run(30);  // Start comes right before the first of 30 frames of turning
    EXPECT_NEAR(rotate->angle.z, 30.0f, 1e-3f);
    EXPECT_NEAR(rotate->angle.y, 50.0f, 0.01f);  // 100 °/s for 0.5 s
    // Checks that the transform really holds the rotation described by angle, again allowing for
    // the opposite sign.
    const engine::Quat want = game::QuatFromEuler(rotate->angle);
    EXPECT_NEAR(std::fabs(coin->transform().rotation().w * want.w + coin->transform().rotation().y * want.y +
                          coin->transform().rotation().x * want.x + coin->transform().rotation().z * want.z),
                1.0f, 1e-5f);

    engine::GameObject* gem = world.CreateGameObject("Gem");
    gem->transform().SetZAngle(10);
    auto* spinner = gem->AddComponent<game::Spinner>();
    spinner->rotationSpeed = {0, 120, 60};
    Run(30);
    EXPECT_NEAR(spinner->lastEulerAngles.y, 60.0f, 0.01f);
    // The starting 10 degrees plus 60 degrees per second for 0.5 s gives 40; y starts at 0 and
    // reaches 60.
    EXPECT_NEAR(spinner->lastEulerAngles.z, 40.0f, 0.01f);
}

TEST_F(Effects, LightGrowsInOverPointEightSecondsToARandomRadiusOfTwelveToSeventeen) {
    std::set<int> radii;
    for (int i = 0; i < 60; ++i) {
        engine::GameObject* lamp = world.CreateGameObject("Lamp");
        auto* light = lamp->AddComponent<engine::PointLight2D>();
        auto* grow = lamp->AddComponent<game::LightAutoSpawn>();
        // No frame has run yet, so the radius must already be chosen when the component is added.
        ASSERT_GE(grow->lightRadius, 12.0f);
        ASSERT_LE(grow->lightRadius, 17.0f);
        radii.insert(static_cast<int>(grow->lightRadius));
        // The growth is followed on the first lamp alone; the others only add to the set of radii.
        if (i == 0) {
            EXPECT_FLOAT_EQ(lamp->transform().localScale().x, 0.0f);
            EXPECT_FLOAT_EQ(light->outerRadius, 0.0f);
            Run(24);  // 0.4 s
            EXPECT_NEAR(lamp->transform().localScale().x, 0.4f, 0.02f);
            EXPECT_NEAR(light->outerRadius, grow->lightRadius * 0.4f, 0.3f);
            Run(30);
            EXPECT_FLOAT_EQ(lamp->transform().localScale().x, 1.0f);
            EXPECT_FLOAT_EQ(light->outerRadius, grow->lightRadius);
        }
        world.Destroy(lamp);
    }
    EXPECT_EQ(radii.size(), 6u) << "12 through 17, both ends included";
}

TEST_F(Effects, RandomColourKeepsTheSaturationAndValueOfTheMainColour) {
    const engine::Color main{0.9f, 0.45f, 0.3f, 1};  // value 0.9, saturation 2/3
    // A template sets the main colour before the component wakes, as a scene would.
    world.templates().Register("Test/Bead", [main](engine::World& w, engine::Transform* parent) {
        engine::GameObject* o = w.CreateGameObject("Bead", parent);
        o->AddComponent<engine::SpriteRenderer>();
        o->AddComponent<game::MaterialModifier>()->mainColor = main;
        return o;
    });
    std::set<int> hues;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* o = world.templates().Instantiate("Test/Bead");
        // Read without running a frame, so the colour has to be in place as soon as the template
        // is instantiated.
        const engine::Color c = o->GetComponent<engine::SpriteRenderer>()->color;
        // The largest channel is the HSV value and (hi - lo) / hi the saturation; for the main
        // colour that is 0.9 and 0.6 / 0.9 = 2/3.
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        EXPECT_NEAR(hi, 0.9f, 1e-4f);
        EXPECT_NEAR((hi - lo) / hi, 2.0f / 3.0f, 1e-3f);
        // Packs the tenths of the three channels into one number, so 4, 8 and 3 tenths become 483.
        // Close hues share a number, which makes the count below a cautious one.
        hues.insert(static_cast<int>(c.r * 10) * 100 + static_cast<int>(c.g * 10) * 10 + static_cast<int>(c.b * 10));
    }
    EXPECT_GT(hues.size(), 5u) << "the hue is random";
}

}  // namespace
