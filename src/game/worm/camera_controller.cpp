/*
 * Sets the orthographic size of a camera and hands its follower a target. ZoomOut and ZoomNormal
 * pick a size for the current orientation and pass it to Zoom, which replaces any running routine
 * with IEZoom, and that writes the size frame by frame. RotateScreen skips the routine and sets
 * the size at once. zoomTween is shared by these paths and marks the one zoom that may write the
 * size.
 */
#include "game/worm/camera_controller.h"

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

void CameraController::Awake() {
    // A later camera leaves the slot to the first one but works on.
    world().services().Register(this);
    if (!camera) camera = GetComponent<engine::Camera>();
    if (!camera) engine::Log::Error("CameraController '" + std::string(name()) + "' has no camera beside it");
    if (!FollowPlayer) {
        ::game::FollowPlayer* follower = GetComponent<::game::FollowPlayer>();
        FollowPlayer = follower ? follower : gameObject()->AddComponent<::game::FollowPlayer>();
    }
    // Every camera starts in portrait at normal zoom.
    CurrentState = CameraState::Normal;
    CurrentOrientation = CameraOrientation::Portrait;
}

void CameraController::OnDestroy() { world().services().Unregister(this); }

float CameraController::Size() const {
    const engine::Camera* cam = camera.Get();
    return cam ? cam->orthographicSize : 0.0f;
}

void CameraController::SetSize(float size) {
    if (engine::Camera* cam = camera.Get()) cam->orthographicSize = size;
}

void CameraController::ResetPostion() { transform().SetPosition(DEFAULT_POSITION); }

void CameraController::Init() {
    SetSize(NormalSize(CurrentOrientation));
    WormManager* player = WormManager::PlayerWorm();
    engine::Transform* head = player ? player->Head() : nullptr;
    if (!head) engine::Log::Warning("The camera was set up with no player's worm to follow");
    // Without a worm this passes null, so the follower's earlier target is replaced either way.
    if (::game::FollowPlayer* follower = FollowPlayer.Get()) follower->SetFollowee(head);
}

void CameraController::ZoomOut() {
    Zoom(FarSize(CurrentOrientation), kZoomSeconds);
    // The state names the zoom's goal: it changes as the zoom starts, not when the size arrives.
    CurrentState = CameraState::Far;
}

void CameraController::ZoomNormal() {
    Zoom(NormalSize(CurrentOrientation), kZoomSeconds);
    CurrentState = CameraState::Normal;
}

void CameraController::Zoom(float target, float duration) {
    // Two live routines would both write the size each frame, so the old one stops first.
    if (zoomTween) StopCoroutine(zoomTween);
    zoomTween = {};
    // A camera switched off cannot run a routine: it simply takes the new size.
    if (!isActiveAndEnabled()) {
        SetSize(target);
        return;
    }
    zoomTween = StartCoroutine(IEZoom(target, duration));
}

engine::Routine CameraController::IEZoom(float target, float duration) {
    const float start = Size();  // from wherever the camera is now, also mid-zoom
    float t = 0;
    for (;;) {
        t += engine::Time::DeltaTime();
        if (t >= duration) break;
        // Linear in time: from 15 to 21 over 0.8 s, the size at t = 0.4 is 18.
        SetSize(start + (target - start) * t / duration);
        co_await engine::NextFrame();
    }
    // The loop ends before writing an overshoot, so this lands exactly on the target.
    SetSize(target);
    // An empty handle makes IsZooming false again.
    zoomTween = {};
}

void CameraController::RotateScreen() {
    // A zoom left running would go on toward a size chosen for the old orientation.
    if (zoomTween) StopCoroutine(zoomTween);
    zoomTween = {};
    if (CurrentOrientation == CameraOrientation::Landscape) {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        CurrentOrientation = CameraOrientation::Portrait;
    } else {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
        CurrentOrientation = CameraOrientation::Landscape;
    }
    // Must follow the orientation switch above; a zoomed-out portrait view (21) becomes normal
    // landscape (10).
    SetSize(NormalSize(CurrentOrientation));
    CurrentState = CameraState::Normal;
}

void ConnectCamera(GameManager& gameManager) {
    GameManager* gm = &gameManager;  // the event dies with the game manager
    gm->OnLevelLoaded.Subscribe([gm](LevelManager&) {
        // MainCamera is read at each event, so a camera assigned after subscribing is the one
        // moved.
        if (CameraController* camera = gm->MainCamera.Get()) camera->ResetPostion();
    });
}

}  // namespace game
