// The player's steering: the stick's dead zone, the turn rate, the boost with its length limit,
// fingers changing roles, the desktop's boost inputs and the joystick reset.

#include <cmath>
#include <vector>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/event_system.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_test_world.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;

constexpr Vec2 kCentre{540, 960};
constexpr float kStickRadius = 120;  // the joystick's radius without a background picture

struct Steering : worm_test::WormWorld {
    Steering() {
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        // The joystick first, so it reads the pointers before the controller reads the stick.
        stick = world.CreateGameObject("Movement")->AddComponent<game::BoostJoystick>();
        worm = MakeWorm(true);
        controller = worm->Head()->gameObject()->AddComponent<game::PlayerController>();
        controller->joystick = stick;
    }
    ~Steering() override {
        engine::Controls::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
    }

    void Push(int id, PointerPhase phase, Vec2 at) { engine::Input::PushPointer({id, phase, at}); }
    // One frame as the app runs it: input handed out, then the world.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::ui::EventSystem::Process(world);
            world.Frame(worm_test::kFrame);
            engine::Input::BeginFrame();
        }
    }
    // One frame of a full stick to the right, let go, heading back to 0: the worm has been
    // steered, so it no longer curls by itself as an unsteered newcomer's worm does.
    void SteerOnce(int id) {
        Push(id, PointerPhase::Down, kCentre);
        Push(id, PointerPhase::Move, {kCentre.x + kStickRadius, kCentre.y});
        Step();
        Push(id, PointerPhase::Up, kCentre);
        Step();
        worm->Head()->SetZAngle(0);
    }
    float Heading() const { return worm->Head()->ZAngle(); }
    bool Mad() const { return worm->IsMad && worm->massManager->IsMad; }

    game::BoostJoystick* stick = nullptr;
    game::WormManager* worm = nullptr;
    game::PlayerController* controller = nullptr;
};

TEST_F(Steering, StickAtTheDeadZoneKeepsTheHeadingJustBeyondItTurns) {
    struct Case {
        float length;
        bool turns;
    };
    const std::vector<Case> cases{{0.2f, false}, {0.3f, false}, {0.31f, true}, {1.0f, true}};
    SteerOnce(9);
    int finger = 0;
    for (const Case& c : cases) {
        worm->Head()->SetZAngle(0);
        Push(finger, PointerPhase::Down, kCentre);
        Push(finger, PointerPhase::Move, {kCentre.x + kStickRadius * c.length, kCentre.y});  // to the right
        Step();
        const float turned = engine::mathf::DeltaAngle(0, Heading());
        if (c.turns) {
            // Right is -90: the head turns clockwise by one frame's worth of 240 °/s.
            EXPECT_NEAR(turned, -240.0f / 60.0f, 1e-3f) << "stick " << c.length;
            EXPECT_FLOAT_EQ(controller->destinationAngle, -90.0f);
        } else {
            EXPECT_FLOAT_EQ(turned, 0.0f) << "stick " << c.length;
        }
        Push(finger, PointerPhase::Up, kCentre);
        Step();
        ++finger;
    }
}

TEST_F(Steering, PushingStraightDownTurnsAHalfCircleInThreeQuartersOfASecond) {
    ASSERT_FLOAT_EQ(Heading(), 0.0f);
    Push(0, PointerPhase::Down, kCentre);
    Push(0, PointerPhase::Move, {kCentre.x, kCentre.y + kStickRadius});  // screen y grows downwards
    // Frames until the head faces down (a frame's turn is 240 °/s × 1/60 s = 4°).
    int frames = 0;
    int firstTurn = -1;
    while (frames < 120 && std::fabs(engine::mathf::DeltaAngle(Heading(), 180)) > 0.01f) {
        Step();
        ++frames;
        if (firstTurn < 0 && std::fabs(engine::mathf::DeltaAngle(0, Heading())) > 0.01f) firstTurn = frames;
    }
    ASSERT_GT(firstTurn, 0);
    EXPECT_EQ(frames - firstTurn + 1, 45) << "180° at 240 °/s takes 0.75 s";
    Step(30);
    EXPECT_NEAR(std::fabs(engine::mathf::DeltaAngle(0, Heading())), 180.0f, 0.01f) << "no overshoot";
    // The head went forward along its heading: it now travels downwards.
    EXPECT_LT(worm->Head()->up().y, -0.999f);
}

TEST_F(Steering, BoostNeedsMoreThanThirtySegmentsAndEndsAtThirtyWithTheFingerDown) {
    Push(0, PointerPhase::Down, kCentre);
    Push(1, PointerPhase::Down, {200, 400});  // the second finger holds the boost
    Step();
    ASSERT_TRUE(stick->IsHoldMad());
    ASSERT_EQ(worm->massManager->massCount, 30);
    Step(40);
    EXPECT_FALSE(Mad()) << "a 30-segment worm cannot boost";
    EXPECT_EQ(worm->massManager->massCount, 30);

    worm->SetSize(31);
    Step();
    EXPECT_TRUE(Mad());
    EXPECT_GT(worm->massManager->Velocity(), worm->massManager->velocity);
    int frames = 0;
    while (worm->massManager->massCount > 30 && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_EQ(worm->massManager->massCount, 30) << "shedding never shortened the worm";
    Step();
    EXPECT_TRUE(stick->IsHoldMad()) << "the finger is still down";
    EXPECT_FALSE(Mad()) << "the boost stops at 30 segments";
    EXPECT_FLOAT_EQ(worm->massManager->Velocity(), worm->massManager->velocity);
}

TEST_F(Steering, AfterTheSteeringFingerLiftsTheNextFingerSteersWhileTheBoostGoesOn) {
    SteerOnce(9);
    worm->SetSize(80);
    Push(0, PointerPhase::Down, kCentre);
    Push(1, PointerPhase::Down, {200, 400});
    Step();
    EXPECT_EQ(stick->movementID(), 0);
    EXPECT_EQ(stick->holdMadID(), 1);
    ASSERT_TRUE(Mad());

    Push(0, PointerPhase::Up, kCentre);
    Step();
    EXPECT_EQ(stick->movementID(), -1);
    EXPECT_TRUE(stick->IsHoldMad());
    EXPECT_TRUE(Mad()) << "lifting the steering finger keeps the boost";

    Push(2, PointerPhase::Down, kCentre);
    Step();
    EXPECT_EQ(stick->movementID(), 2) << "the next finger down steers";
    EXPECT_EQ(stick->holdMadID(), 1);
    // Dragging the boost finger does not steer; dragging the new finger does.
    worm->Head()->SetZAngle(0);
    Push(1, PointerPhase::Move, {800, 400});
    Step();
    EXPECT_FLOAT_EQ(Heading(), 0.0f);
    Push(2, PointerPhase::Move, {kCentre.x - kStickRadius, kCentre.y});  // left: +90
    Step();
    EXPECT_NEAR(engine::mathf::DeltaAngle(0, Heading()), 4.0f, 1e-3f);
    EXPECT_TRUE(Mad());

    Push(1, PointerPhase::Up, {800, 400});
    Step();
    EXPECT_FALSE(stick->IsHoldMad());
    EXPECT_FALSE(Mad());
    EXPECT_EQ(stick->movementID(), 2);
}

TEST_F(Steering, RightMouseSpaceAndPadAHoldTheBoostWhileKeysSteer) {
    worm->SetSize(80);
    // The right button alone never takes the stick: the arrow keys still steer.
    Push(engine::kMouseRightPointer, PointerPhase::Down, kCentre);
    engine::Input::SetKey(engine::Key::Right, true);
    Step();
    EXPECT_TRUE(stick->IsHoldMad());
    EXPECT_EQ(stick->movementID(), -1);
    EXPECT_FALSE(stick->IsPressed());
    Step(3);
    EXPECT_TRUE(Mad());
    EXPECT_LT(engine::mathf::DeltaAngle(0, Heading()), -10.0f) << "the right arrow turns the head clockwise";
    engine::Input::SetKey(engine::Key::Right, false);
    Push(engine::kMouseRightPointer, PointerPhase::Up, kCentre);
    Step();
    EXPECT_FALSE(stick->IsHoldMad());
    EXPECT_FALSE(Mad());

    engine::Input::SetKey(engine::Key::Space, true);
    Step();
    EXPECT_TRUE(Mad());
    engine::Input::SetKey(engine::Key::Space, false);
    Step();
    EXPECT_FALSE(Mad());

    engine::Input::SetPadButton(engine::PadButton::A, true);
    engine::Input::SetPadStick({0, -1});
    Step(5);
    EXPECT_TRUE(Mad());
    EXPECT_FLOAT_EQ(controller->destinationAngle, -180.0f) << "the pad's stick steers down";
    engine::Input::SetPadButton(engine::PadButton::A, false);
    Step();
    EXPECT_FALSE(Mad());
}

TEST_F(Steering, ResetForgetsBothFingersAndAHeldFingerStaysIgnored) {
    worm->SetSize(80);
    Push(0, PointerPhase::Down, kCentre);
    Push(1, PointerPhase::Down, {200, 400});
    Step();
    ASSERT_TRUE(stick->IsHoldMad());

    stick->Reset();  // e.g. an ad is about to cover the match
    EXPECT_FALSE(stick->IsHoldMad());
    EXPECT_EQ(stick->movementID(), -1);
    EXPECT_EQ(stick->holdMadID(), -1);
    EXPECT_FALSE(stick->IsPressed());
    Step();
    EXPECT_FALSE(Mad());

    // The old fingers lift later; a fresh finger steers, and nothing boosts.
    Push(1, PointerPhase::Up, {200, 400});
    Push(3, PointerPhase::Down, kCentre);
    Push(0, PointerPhase::Up, kCentre);
    Step();
    EXPECT_EQ(stick->movementID(), 3);
    EXPECT_TRUE(stick->IsPressed());
    EXPECT_FALSE(stick->IsHoldMad());

    // A reset made through the plain joystick (as the ad break does) forgets the boost as well.
    Push(4, PointerPhase::Down, {200, 400});
    Step();
    ASSERT_TRUE(stick->IsHoldMad());
    static_cast<engine::ui::FloatingJoystick*>(stick)->Reset();
    Step();
    EXPECT_FALSE(stick->IsHoldMad());
    EXPECT_EQ(stick->movementID(), -1);
}

TEST_F(Steering, TheFirstControllerStaysTheSharedOneAndADuplicateGoes) {
    EXPECT_EQ(game::PlayerController::SharedInstanced(), controller);
    engine::GameObject* other = world.CreateGameObject("OtherHead");
    other->AddComponent<game::PlayerController>();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(game::PlayerController::SharedInstanced(), controller);
    EXPECT_TRUE(log.Contains("second PlayerController"));
}

TEST(SteeringMath, TurnsTheShorterWayAndStopsOnTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const std::vector<Case> cases{
        {0, -90, 4, -4},  {350, 10, 4, 354},  // across 0 the short way
        {10, 350, 4, 6},  {0, 3, 4, 3},       // within reach: exactly the target
        {90, -90, 4, 94},                     // a half turn goes counter-clockwise
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::mathf::DeltaAngle(c.expected,
                                              game::PlayerController::TurnToward(c.current, c.target, c.maxDelta)),
                    0.0f, 1e-4f)
            << c.current << " -> " << c.target;
    EXPECT_FLOAT_EQ(game::PlayerController::AngleOfStick({1, 0}), -90.0f);
    EXPECT_FLOAT_EQ(game::PlayerController::AngleOfStick({0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(game::PlayerController::AngleOfStick({-1, 0}), 90.0f);
}

// Until it is first steered, a worm curls round at a steady rate instead of heading for a wall;
// the first steer ends that for good (a stick let go keeps the heading), and a worm coming back
// into the arena (a revive) curls again until it is steered.
TEST_F(Steering, AnUnsteeredWormCurlsUntilItsFirstSteer) {
    const float perFrame = game::PlayerController::kUnsteeredTurnDegreesPerSecond / 60.0f;
    Step(10);
    EXPECT_NEAR(engine::mathf::DeltaAngle(0, Heading()), 10 * perFrame, 1e-2f);
    EXPECT_FALSE(controller->HasSteered());
    SteerOnce(0);
    EXPECT_TRUE(controller->HasSteered());
    Step(10);
    EXPECT_FLOAT_EQ(Heading(), 0.0f) << "a steered worm keeps its heading with the stick let go";

    worm->gameObject()->SetActive(false);
    worm->gameObject()->SetActive(true);
    EXPECT_FALSE(controller->HasSteered()) << "back in the arena, not steered yet";
    Step(1);
    EXPECT_NEAR(engine::mathf::DeltaAngle(0, Heading()), perFrame, 1e-3f);
}

TEST_F(Steering, ToggledBoostRunsFromOnePressToTheNextAndEndsWhenTheWormIsTooShort) {
    engine::ControlSettings settings;
    settings.boostMode = engine::BoostMode::Toggle;
    ASSERT_TRUE(settings.bindings.BindKey(engine::Action::Boost, 0, engine::Key::F).ok());
    engine::Controls::Set(settings);
    worm->SetSize(80);
    // Space no longer boosts: the binding moved to F.
    engine::Input::SetKey(engine::Key::Space, true);
    Step(3);
    EXPECT_FALSE(Mad());
    engine::Input::SetKey(engine::Key::Space, false);
    // One tap of F: boosting after it is let go.
    engine::Input::SetKey(engine::Key::F, true);
    Step();
    engine::Input::SetKey(engine::Key::F, false);
    Step(3);
    EXPECT_TRUE(Mad());
    // A click of the right mouse button (the desktop's boost finger) toggles it too: off.
    Push(engine::kMouseRightPointer, PointerPhase::Down, {200, 400});
    Step();
    Push(engine::kMouseRightPointer, PointerPhase::Up, {200, 400});
    Step(2);
    EXPECT_FALSE(Mad());

    // On again, then shedding down to 30 ends it; it stays off until pressed again.
    worm->SetSize(33);
    engine::Input::SetKey(engine::Key::F, true);
    Step();
    engine::Input::SetKey(engine::Key::F, false);
    int frames = 0;
    while (worm->massManager->massCount > 30 && frames < 120) {
        Step();
        ++frames;
    }
    Step(2);
    EXPECT_FALSE(Mad());
    EXPECT_FALSE(stick->IsHoldMad());
    worm->SetSize(40);
    Step(3);
    EXPECT_FALSE(Mad()) << "a boost the worm was too short for does not come back by itself";
}

TEST_F(Steering, AFixedStickSteersOnlyFromItsPlaceAndAFingerElsewhereBoosts) {
    engine::ControlSettings settings;
    settings.stickMode = engine::StickMode::Fixed;
    settings.fixedX = 270;
    engine::Controls::Set(settings);
    worm->SetSize(80);
    Step();
    const Vec2 centre = settings.FixedCentre();
    // The first finger lands far from the stick: no steering, it boosts.
    Push(0, PointerPhase::Down, {800, 500});
    Step(2);
    EXPECT_EQ(stick->movementID(), -1);
    EXPECT_TRUE(stick->IsHoldMad());
    // A finger on the stick steers from its centre while the other still boosts.
    Push(1, PointerPhase::Down, {centre.x + kStickRadius, centre.y});
    Step(3);
    EXPECT_EQ(stick->movementID(), 1);
    EXPECT_TRUE(Mad());
    EXPECT_FLOAT_EQ(controller->destinationAngle, -90.0f) << "pushed right of the stick's centre";
    Push(0, PointerPhase::Up, {800, 500});
    Step();
    EXPECT_FALSE(stick->IsHoldMad());
}

}  // namespace
