/*
 * Keeps a list of enabled cameras and turns a camera's position and size into maps between world,
 * reference canvas and window. Cameras join and leave the list as they are enabled and disabled,
 * and the main-camera lookup scans it in that order. The point conversions go through the two
 * matrices or their inverses, so they stay consistent with what is drawn.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/world.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    if (registered_) return;
    registered_ = true;
    Cameras().push_back(this);
}

void Camera::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    auto& list = Cameras();
    list.erase(std::find(list.begin(), list.end(), this));
}

// Takes the raw pointer out of the list if the camera dies while still registered; after a normal
// disable this does nothing.
Camera::~Camera() { Camera::OnDisable(); }

Camera* Camera::MainOf(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (c->IsDestroyed() || &c->world() != &world) continue;
        if (c->CompareTag("MainCamera")) return c;
        // Kept only as a fallback: the scan goes on, since a tagged camera may come later.
        if (!first) first = c;
    }
    return first;
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    return w ? MainOf(*w) : nullptr;
}

// The floor keeps divisions by this size finite when it is set to zero or below.
float Camera::SafeSize() const { return orthographicSize > 1e-3f ? orthographicSize : 1e-3f; }

float Camera::aspect() const {
    Vec2 ref = Screen::ReferenceSize();
    return ref.x / ref.y;
}

Rect Camera::VisibleWorldRect() const {
    Vec3 p = transform().position();
    float h = SafeSize(), w = h * aspect();
    return {p.x - w, p.y - h, 2 * w, 2 * h};
}

float Camera::ReferencePixelsPerUnit() const { return Screen::ReferenceSize().y / (2 * SafeSize()); }

Affine2 Camera::WorldToScreenMatrix() const {
    Vec3 p = transform().position();
    Vec2 ref = Screen::ReferenceSize();
    // With size 5 on a 1920-high canvas this is 192, so a point one unit above the camera lands at
    // y 960 - 192 = 768.
    float ppu = ReferencePixelsPerUnit();
    // x grows to the right in both; the screen's y grows downwards.
    return {ppu, 0, 0, -ppu, ref.x * 0.5f - p.x * ppu, ref.y * 0.5f + p.y * ppu};
}

Affine2 Camera::WorldToWindowMatrix() const {
    float vx, vy, vw, vh;
    Screen::ViewRect(vx, vy, vw, vh);
    float s = vw / Screen::ReferenceSize().x;
    return Affine2{s, 0, 0, s, vx, vy} * WorldToScreenMatrix();
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return WorldToScreenMatrix().Apply(world.xy()); }

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Affine2 inv;
    if (!WorldToScreenMatrix().Inverse(inv)) return {};
    return inv.Apply(screen);
}

Vec2 Camera::WorldToWindowPoint(Vec3 world) const { return WorldToWindowMatrix().Apply(world.xy()); }

Vec3 Camera::WindowToWorldPoint(Vec2 window) const {
    Affine2 inv;
    if (!WorldToWindowMatrix().Inverse(inv)) return {};
    return inv.Apply(window);
}

}  // namespace engine
