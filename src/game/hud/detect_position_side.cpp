/*
 * Places an object at a chosen edge of an orthographic camera's view, leaving its other
 * coordinates alone.
 */
#include "game/hud/detect_position_side.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

void DetectPositionSide::SetPosition() {
    const engine::Camera* camera = cameraMain ? cameraMain.Get() : engine::Camera::main();
    if (!camera) {
        engine::Log::Warning("DetectPositionSide: no camera to measure; the position is left as it is");
        return;
    }
    // The orthographic size is half the view's height: with size 5, aspect 2 and offset.x 1, Right
    // gives x = 11 and Left x = -11.
    const float size = camera->orthographicSize;
    const float aspect = camera->aspect();
    engine::Vec3 p = transform().localPosition();
    switch (typeSide) {
        case TypeSide::Left: p.x = -offset.x - aspect * size; break;
        case TypeSide::Right: p.x = aspect * size + offset.x; break;
        case TypeSide::Bottom: p.y = -size - offset.y; break;
        case TypeSide::Top: p.y = size + offset.y; break;
    }
    transform().SetLocalPosition(p);
}

}  // namespace game
