#pragma once
// CameraController: the game's camera. It centres on the player's head through its FollowPlayer,
// zooms out while the Zoom power-up runs and back when it ends or the player dies, and switches
// between portrait and landscape for the lobby's rotate button.
//
// Orthographic sizes (half the visible height):   Normal   Zoomed out
//   Portrait                                       15       21
//   Landscape                                      10       16
// A zoom lasts 0.8 s of game time and starts from the size the camera has when it begins, so a
// zoom that interrupts another continues smoothly from where that one was.
//
//   auto* cc = cameraObject->AddComponent<game::CameraController>();   // beside engine::Camera
//   cc->Init();                 // match start: normal size, follow the player's head
//   game::CameraController::Instance()->ZoomOut();
//   game::ConnectCamera(*gameManager);   // the lobby view each time a level is up

#include "engine/math.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/routine.h"
#include "engine/services.h"
#include "game/worm/follow_player.h"

namespace game {

enum class CameraState : int { Normal = 0, Far = 1 };
enum class CameraOrientation : int { Portrait = 0, Landscape = 1 };

class CameraController : public engine::Component {
public:
    static constexpr float kPortraitNormalSize = 15;
    static constexpr float kPortraitFarSize = 21;
    static constexpr float kLandscapeNormalSize = 10;
    static constexpr float kLandscapeFarSize = 16;
    static constexpr float kZoomSeconds = 0.8f;
    static constexpr engine::Vec3 DEFAULT_POSITION{0, 0, -10};

    // Found beside this component before the first frame when not configured; FollowPlayer is
    // added when missing.
    engine::Handle<engine::Camera> camera;
    engine::Handle<::game::FollowPlayer> FollowPlayer;
    engine::RoutineHandle zoomTween{};
    CameraState CurrentState = CameraState::Normal;
    CameraOrientation CurrentOrientation = CameraOrientation::Portrait;

    // The live camera controller (the first created; the game manager's main camera).
    static CameraController* Instance() { return engine::CurrentService<CameraController>(); }

    void Awake() override;
    void OnDestroy() override;

    // Match start: the normal size of the current orientation; follow the player's head.
    void Init();
    // Level start: the camera goes back to DEFAULT_POSITION.
    void ResetPostion();
    void ZoomOut();
    void ZoomNormal();
    // Portrait <-> landscape, with the normal size of the new orientation.
    void RotateScreen();
    engine::Camera* Camera() const { return camera.Get(); }
    bool IsZooming() const { return static_cast<bool>(zoomTween); }

    static float NormalSize(CameraOrientation o) {
        return o == CameraOrientation::Portrait ? kPortraitNormalSize : kLandscapeNormalSize;
    }
    static float FarSize(CameraOrientation o) {
        return o == CameraOrientation::Portrait ? kPortraitFarSize : kLandscapeFarSize;
    }

private:
    void Zoom(float target, float duration);
    engine::Routine IEZoom(float target, float duration);
    void SetSize(float size);
    float Size() const;
};

class GameManager;
// Each level the game manager reports loaded puts its camera (GameManager::MainCamera) back to
// the lobby view (ResetPostion).
void ConnectCamera(GameManager& gameManager);

}  // namespace game
