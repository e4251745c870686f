#pragma once
// The orthographic camera: looks straight down the z axis from its transform's x, y.
//
// orthographicSize is half the visible height in world units; the width follows the reference
// canvas (1080 x 1920 in portrait, so 9:16). "Screen" points are reference-canvas pixels, origin
// top-left, y down — the same space as pointer events and the UI; "window" points are physical
// window pixels inside the letterboxed view. The camera's own rotation is not used.
//
//   Camera* cam = Camera::main();
//   Vec3 world = cam->ScreenToWorldPoint(pointer.position);

#include <vector>

#include "engine/game_object.h"
#include "engine/render/geometry.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color::FromRGBA8(24, 26, 34);
    bool clearBackground = true;  // fill the view with backgroundColor before the world is drawn

    // The camera tagged "MainCamera" of the current world, else its first enabled camera; null
    // when there is none.
    static Camera* main();
    static Camera* MainOf(const World& world);

    // Width / height of the view (the reference canvas's).
    float aspect() const;
    // World rectangle the camera sees.
    Rect VisibleWorldRect() const;
    // Reference-canvas pixels per world unit.
    float ReferencePixelsPerUnit() const;

    Vec2 WorldToScreenPoint(Vec3 world) const;
    // A point on the arena plane (z = 0).
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToWindowPoint(Vec3 world) const;
    Vec3 WindowToWorldPoint(Vec2 window) const;
    // World -> reference-canvas pixels, and world -> window pixels, as maps.
    Affine2 WorldToScreenMatrix() const;
    Affine2 WorldToWindowMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float SafeSize() const;
    bool registered_ = false;
};

}  // namespace engine
