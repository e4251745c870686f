// The game camera: following the head, zooming out and back (also when a zoom interrupts
// another, and in landscape), the rotate button and the level-start position.

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/worm/camera_controller.h"
#include "game/worm/worm_test_world.h"

namespace {

using engine::Vec3;

// The camera and its controller sit on the same object, so the tests can drive the controller and
// read the effect straight from the camera's size.
struct CameraTest : worm_test::WormWorld {
    CameraTest() {
        // Orientation is static state that outlives a test, so it is set before the controller
        // exists.
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
        // Differs from the normal size of 15, so the size checks after Init can only pass if Init
        // changed it.
        camera->orthographicSize = 9;  // the lobby's size
        controller = cameraObject->AddComponent<game::CameraController>();
    }
    // Needed because a test may end in landscape, as the one that rotates during a zoom does.
    ~CameraTest() override { engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait); }

    float Size() const { return camera->orthographicSize; }
    // Frames until the running zoom has finished (at most `limit`).
    int RunZoom(int limit = 200) {
        int frames = 0;
        while (controller->IsZooming() && frames < limit) {
            Run(1);
            ++frames;
        }
        return frames;
    }

    engine::Camera* camera = nullptr;
    game::CameraController* controller = nullptr;
};

TEST_F(CameraTest, InitTakesTheNormalSizeAndKeepsTheHeadCentredEveryFrame) {
    // Instance, state and orientation must hold as soon as the component is added, before Init.
    EXPECT_EQ(game::CameraController::Instance(), controller);
    EXPECT_EQ(controller->CurrentState, game::CameraState::Normal);
    EXPECT_EQ(controller->CurrentOrientation, game::CameraOrientation::Portrait);
    // The worm must exist before Init, which otherwise finds no player to follow.
    game::WormManager* worm = MakeWorm(true, {3, 4, 0});
    controller->Init();
    EXPECT_FLOAT_EQ(Size(), 15.0f);
    for (int i = 0; i < 20; ++i) Steer(*worm, 90);
    const Vec3 head = worm->Head()->position();
    const Vec3 cam = controller->transform().position();
    EXPECT_FLOAT_EQ(cam.x, head.x);
    EXPECT_FLOAT_EQ(cam.y, head.y);
    EXPECT_FLOAT_EQ(cam.z, head.z - 30);

    controller->ResetPostion();
    EXPECT_FLOAT_EQ(controller->transform().position().z, -10.0f);
}

TEST_F(CameraTest, InitWithoutAPlayerStillSetsTheSizeAndFollowsNothing) {
    controller->Init();
    EXPECT_FLOAT_EQ(Size(), 15.0f);
    // Off the origin, so a camera that snapped to a default position would be noticed.
    controller->transform().SetPosition({1, 2, -10});
    Run(2);
    EXPECT_FLOAT_EQ(controller->transform().position().x, 1.0f);
    EXPECT_TRUE(log.Contains("no player"));
}

TEST_F(CameraTest, ZoomOutRunsLinearlyOverPointEightSecondsThenBack) {
    controller->Init();
    controller->ZoomOut();
    EXPECT_EQ(controller->CurrentState, game::CameraState::Far);
    // Halfway (0.4 s) the size is halfway between 15 and 21.
    Run(23);  // the routine took its first step when it started
    // 23 frames plus the starting step make 24 steps of 1/60 s, or 0.4 s: 15 + 6 * 0.5 = 18.
    EXPECT_NEAR(Size(), 18.0f, 0.01f);
    RunZoom();
    EXPECT_FLOAT_EQ(Size(), 21.0f);
    EXPECT_FALSE(controller->IsZooming());

    controller->ZoomNormal();
    EXPECT_EQ(controller->CurrentState, game::CameraState::Normal);
    const int frames = RunZoom();
    // 0.8 s is 48 steps, and ZoomNormal takes the first itself, which leaves 47 to count.
    EXPECT_NEAR(frames, 47, 1);  // 0.8 s at 60 frames a second
    EXPECT_FLOAT_EQ(Size(), 15.0f);
}

TEST_F(CameraTest, AZoomStartedDuringAnotherContinuesFromTheCurrentSize) {
    controller->Init();
    controller->ZoomOut();
    Run(23);
    const float midway = Size();
    // The checks below mean something only if the first zoom is really under way here.
    ASSERT_GT(midway, 17.0f);
    ASSERT_LT(midway, 19.0f);
    controller->ZoomNormal();
    // The first step moves from the size it had, toward 15: no jump to 15 or to 21.
    EXPECT_LT(Size(), midway);
    // Going from about 18 to 15 in 48 steps moves about 0.06 a step, well inside 0.2.
    EXPECT_GT(Size(), midway - 0.2f);
    std::vector<float> sizes;
    while (controller->IsZooming()) {
        Run(1);
        sizes.push_back(Size());
    }
    // A first zoom still running would push the size up between frames and break this order.
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LE(sizes[i], sizes[i - 1]) << "frame " << i;
    EXPECT_FLOAT_EQ(Size(), 15.0f);
}

TEST_F(CameraTest, InLandscapeTheZoomGoesFromTenToSixteen) {
    controller->Init();
    controller->RotateScreen();
    EXPECT_EQ(controller->CurrentOrientation, game::CameraOrientation::Landscape);
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Landscape);
    // Rotating sets the size at once, with no frame run in between.
    EXPECT_FLOAT_EQ(Size(), 10.0f);
    controller->ZoomOut();
    Run(1);
    EXPECT_GT(Size(), 10.0f);
    // Two steps of 6 / 48 give about 10.25; a zoom starting from the portrait 15 would fail here.
    EXPECT_LT(Size(), 10.5f) << "the zoom starts from the landscape size";
    RunZoom();
    EXPECT_FLOAT_EQ(Size(), 16.0f);
    controller->ZoomNormal();
    RunZoom();
    EXPECT_FLOAT_EQ(Size(), 10.0f);

    controller->RotateScreen();
    EXPECT_EQ(controller->CurrentOrientation, game::CameraOrientation::Portrait);
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_FLOAT_EQ(Size(), 15.0f);
}

TEST_F(CameraTest, RotatingDuringAZoomStopsItAtTheNewNormalSize) {
    controller->Init();
    controller->ZoomOut();
    Run(10);
    controller->RotateScreen();
    // About 37 of the 48 steps were left, so 60 frames would let a surviving zoom run to its end
    // and show in the size.
    Run(60);
    EXPECT_FLOAT_EQ(Size(), 10.0f) << "the old zoom must not carry on toward the portrait size";
    EXPECT_FALSE(controller->IsZooming());
}

}  // namespace
