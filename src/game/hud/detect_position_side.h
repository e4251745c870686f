#pragma once
// DetectPositionSide: puts its object exactly at one side of the camera's visible area (plus an
// offset outwards), changing only that one coordinate of its local position:
//   Left   x = -offset.x - aspect × size        Right  x = aspect × size + offset.x
//   Bottom y = -size - offset.y                 Top    y = size + offset.y
// with the camera's orthographic size and aspect ratio (width ÷ height). Runs before the first
// frame; call SetPosition again after the camera changes.

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/camera.h"

namespace game {

enum class TypeSide : int { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class DetectPositionSide : public engine::Component {
public:
    void Start() override { SetPosition(); }
    void SetPosition();

    TypeSide typeSide = TypeSide::Left;
    engine::Vec3 offset{};
    // The camera measured; the main camera when unset.
    engine::Handle<engine::Camera> cameraMain;
};

}  // namespace game
