#pragma once
// The floating joystick that steers the player's worm.
//
// Hidden until a pointer goes down on the world (on no UI: see EventSystem); then its
// background appears centred where the finger landed and the handle follows the finger,
// held within the background's radius times handleRange. Direction() is the handle's offset
// over that radius: y up, length at most 1, and zero while the length is at or below deadZone.
// Only the first world pointer steers; lifting it hides the stick and zeroes the vector (the
// next finger down steers again). While no pointer steers, the keyboard stick (arrows, WASD)
// or else the controller's left stick drives the same vector.
//
// PointersDown() lists every world pointer held, in the order they landed (movementId() says
// which one steers), so the game can see a second finger for the boost. Reads EventSystem::WorldPointerEvents() in Update, so
// EventSystem::Process must run before World::Frame.
//
//   auto* stick = hud->AddComponent<ui::FloatingJoystick>();   // on a full-screen element
//   stick->background = baseRect;   // child elements with their images; the handle is a child
//   stick->handle = knobRect;       // of the background, anchored at its centre
//   Vec2 v = stick->Direction();

#include <cstdint>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

class FloatingJoystick : public Component {
public:
    Handle<RectTransform> background;
    Handle<RectTransform> handle;
    float handleRange = 1;  // times the background's radius
    float deadZone = 0.3f;
    float radius = 120;  // reference pixels, used when there is no background
    bool keyboardAndPad = true;

    Vec2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    // The stick before the dead zone (what the handle shows), length at most 1.
    Vec2 RawInput() const { return raw_; }
    bool IsPressed() const { return movementId_ >= 0; }
    int movementId() const { return movementId_; }
    // Where the steering finger landed (reference pixels).
    Vec2 BasePosition() const { return centre_; }
    const std::vector<int>& PointersDown() const;

    // Hides the stick and forgets the steering pointer (also on enable and disable).
    void Reset();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    float Radius() const;
    void Track(Vec2 position);
    void ShowBackground(bool visible);

    int movementId_ = -1;
    Vec2 centre_;
    Vec2 raw_;
    Vec2 direction_;
    std::uint64_t seenProcess_ = 0;
};

}  // namespace engine::ui
