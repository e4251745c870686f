#include "game/scenes/start_scene.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/floating_joystick.h"
#include "engine/world.h"
#include "game/audio_fx/background_controller.h"
#include "game/core/game_manager.h"
#include "game/core/level_progression.h"
#include "game/ui/ui_art.h"
#include "game/ui/ui_controller.h"
#include "game/worm/camera_controller.h"

namespace game {

namespace {

engine::GameObject* BuildJoystick(engine::World& world) {
    using namespace ui_art;
    engine::GameObject* canvasObject = world.CreateGameObject("JoystickCanvas");
    engine::ui::RectTransform::Ensure(canvasObject);
    canvasObject->AddComponent<engine::ui::Canvas>()->sortingOrder = 1;
    // The stick covers the screen but catches no pointer itself: it steers with the pointers
    // that land on no UI.
    engine::ui::RectTransform* area = Fill(world, &canvasObject->transform(), "Movement");
    auto* base = Element(world, &area->transform(), "Background", {0, 0}, {0, 0}, {260, 260});
    base->pivot = {0.5f, 0.5f};
    AddImage(base, Sprite("joystick_base:220"))->raycastTarget = false;
    auto* knob = Element(world, &base->transform(), "Handle", {0.5f, 0.5f}, {0, 0}, {120, 120});
    AddImage(knob, Sprite("joystick_handle:110"))->raycastTarget = false;
    auto* stick = area->gameObject()->AddComponent<engine::ui::FloatingJoystick>();
    stick->background = base;
    stick->handle = knob;
    return area->gameObject();
}

}  // namespace

GameManager* BuildStartScene(engine::World& world) {
    engine::GameObject* managerObject = world.CreateGameObject("GameManager");
    auto* gm = managerObject->AddComponent<GameManager>();
    LevelProgression& progression = gm->LevelProgression();
    progression.bonusStartIndex = 1;
    progression.tutorialStartIndex = 3;
    progression.levelStartIndex = 4;
    progression.loopLevelMin = 5;
    progression.bonusStepInterstitial = {5};

    engine::GameObject* cameraObject = world.CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = kLobbyCameraSize;
    camera->backgroundColor = engine::Color::FromRGBA8(0x14, 0x16, 0x38);
    gm->MainCamera = cameraObject->AddComponent<CameraController>();

    gm->bgController = CreateBackgroundController(world);

    engine::GameObject* joystick = BuildJoystick(world);
    gm->uiController = CreateUiController(world, joystick);
    return gm;
}

}  // namespace game
