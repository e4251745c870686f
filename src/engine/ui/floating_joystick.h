#pragma once
// The floating joystick that steers the player's worm.
//
// Floating (the default): hidden until a pointer goes down on the world (on no UI: see
// EventSystem); then its background appears centred where the finger landed and the handle
// follows the finger, held within the background's radius times handleRange. Fixed: the
// background stands at fixedCentre while the stick is enabled, and only a finger landing within
// fixedCatch radii of it steers, from that centre. Direction() is the handle's offset over the
// radius, times sensitivity, held to length 1 (y up), and zero while that length is at or below
// deadZone (engine::StickResponse). Only the first world pointer steers; lifting it zeroes the
// vector (a floating stick hides; the next finger down steers again). While no pointer steers,
// the steering keys or else the controller's steering inputs (controls.h) drive the same vector,
// through the same dead zone and sensitivity. With followControls the stick takes its dead zone,
// sensitivity, mode and fixed centre from engine::Controls::Settings() every frame.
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

#include "engine/input/controls.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class FloatingJoystick : public Component {
public:
    Handle<RectTransform> background;
    Handle<RectTransform> handle;
    float handleRange = 1;  // times the background's radius
    float deadZone = 0.3f;
    float sensitivity = 1;
    float radius = 120;  // reference pixels, used when there is no background
    bool keyboardAndPad = true;
    StickMode mode = StickMode::Floating;
    Vec2 fixedCentre{300, 1500};  // reference pixels
    float fixedCatch = 1.6f;      // how far from a fixed stick a finger may land, in radii
    bool followControls = false;
    // Whether a fixed stick stands shown while no finger holds it (the game hides it outside a match).
    bool fixedShown = true;

    Vec2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    // The stick before the dead zone (what the handle shows), length at most 1.
    Vec2 RawInput() const { return raw_; }
    bool IsPressed() const { return movementId_ >= 0; }
    int movementId() const { return movementId_; }
    // Where the steering finger landed, or the fixed stick's centre (reference pixels).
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
    float ScreenScale() const;
    void Track(Vec2 position);
    void ShowBackground(bool visible);
    void FollowControls();
    StickResponse Response() const { return {deadZone, sensitivity}; }

    int movementId_ = -1;
    Vec2 centre_;
    Vec2 raw_;
    Vec2 direction_;
    std::uint64_t seenProcess_ = 0;
};

}  // namespace engine::ui
