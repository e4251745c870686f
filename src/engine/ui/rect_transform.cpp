/*
 * Works out where an element lies from its anchors, pivot and offsets, and turns wanted sizes and
 * positions back into those fields. LayoutIn does one step from parent to child, and Resolve
 * chains the steps from the root down, building the map to the screen. The rectangle, corner and
 * hit queries are built on Resolve. No layout is stored, so a query sees the current fields but
 * walks the whole parent chain each time.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

RectTransform* RectTransform::Of(const GameObject* object) {
    if (!object) return nullptr;
    // Compares the exact type, which is enough because the class is final. Destroyed components
    // still in the list are skipped, so Ensure can add a new one beside them.
    for (const auto& c : object->components())
        if (!c->IsDestroyed() && typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

Graphic* RectTransform::graphic() const { return graphic_.Get(); }
CanvasGroup* RectTransform::group() const { return group_.Get(); }
Mask* RectTransform::mask() const { return mask_.Get(); }
Canvas* RectTransform::canvas() const { return canvas_.Get(); }

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (RectTransform* rt = Of(object)) return rt;
    return object->AddComponent<RectTransform>();
}

// Looks at the direct parent only. If that object has no RectTransform, this element counts as a
// root, even when one exists higher up.
RectTransform* RectTransform::parentRect() const { return Of(transform().parent()); }

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// In a 400 x 200 parent at {0, 0}, with centred anchors and pivot, an offset of (10, 0) and a
// sizeDelta of 100 x 100, both anchors land on (200, 100) and the span is zero. The pivot point is
// then (210, 100) and the local rectangle {-50, -50, 100, 100}. The parent's x and y are added
// because its own rectangle starts at minus its pivot.
void RectTransform::LayoutIn(const Rect& parent, Rect& local, Affine2& toParent) const {
    Vec2 a0{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 a1{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vec2 span = a1 - a0;
    Vec2 sz = span + sizeDelta;
    Vec2 pivotPoint{a0.x + span.x * pivot.x + anchoredPosition.x, a0.y + span.y * pivot.y + anchoredPosition.y};
    local = {-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
    const Transform& t = transform();
    Vec3 s = t.localScale();
    // A counter-clockwise z angle turns the element counter-clockwise on screen (y is down here).
    float angle = -t.LocalZAngle() * kDeg2Rad;
    // The rightmost factor acts first: a point is scaled, then rotated, then moved to the pivot
    // point. As the pivot is the local origin, scale and rotation leave it in place.
    toParent = Affine2::Translate(pivotPoint);
    if (angle != 0) toParent = toParent * Affine2::Rotate(angle);
    if (s.x != 1 || s.y != 1) toParent = toParent * Affine2::Scale({s.x, s.y});
}

void RectTransform::Resolve(Rect& local, Affine2& toScreen) const {
    RectTransform* parent = parentRect();
    if (!parent) {
        // A root covers the logical canvas of the interface scale, drawn over the whole screen.
        Vec2 logical = CanvasScaler::LogicalSize();
        local = {0, 0, logical.x, logical.y};
        const float scale = CanvasScaler::Scale();
        toScreen = scale == 1 ? Affine2::Identity() : Affine2::Scale({scale, scale});
        return;
    }
    Rect parentLocal;
    Affine2 parentToScreen;
    // The parent comes first because the child's anchors are fractions of its rectangle. The
    // recursion ends at the root above.
    parent->Resolve(parentLocal, parentToScreen);
    Affine2 toParent;
    LayoutIn(parentLocal, local, toParent);
    toScreen = parentToScreen * toParent;
}

Rect RectTransform::rect() const {
    Rect local;
    Affine2 m;
    Resolve(local, m);
    return local;
}

Affine2 RectTransform::LocalToScreen() const {
    Rect local;
    Affine2 m;
    Resolve(local, m);
    return m;
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    Rect r;
    Affine2 m;
    Resolve(r, m);
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMax(), r.yMin()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMin(), r.yMax()});
}

// Takes the extremes of the four mapped corners, so a turned element gets a box larger than
// itself: a 100 x 100 square at 45 degrees gives about 141 x 141 at scale 1.
Rect RectTransform::ScreenRect() const {
    Vec2 c[4];
    GetScreenCorners(c);
    Vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
    }
    return Rect::MinMax(mn, mx);
}

// Returns false and leaves `local` alone when the map has no inverse, as with a scale of zero.
bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    Affine2 inv;
    if (!LocalToScreen().Inverse(inv)) return false;
    local = inv.Apply(screen);
    return true;
}

// Tests in local space, so a turned element is hit on its real shape and not on its bounding box.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Rect r;
    Affine2 m, inv;
    Resolve(r, m);
    return m.Inverse(inv) && r.Contains(inv.Apply(screen));
}

// Solves the size formula for sizeDelta. With anchors 0 to 1 in a parent 400 wide, a value of 300
// stores -100. Where the anchors are apart, the size still follows later changes of the parent.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    RectTransform* parent = parentRect();
    Vec2 parentSize = parent ? parent->rect().size() : CanvasScaler::LogicalSize();
    if (axis == Axis::Horizontal)
        sizeDelta.x = value - (anchorMax.x - anchorMin.x) * parentSize.x;
    else
        sizeDelta.y = value - (anchorMax.y - anchorMin.y) * parentSize.y;
}

void RectTransform::SetSize(Vec2 value) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, value.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, value.y);
}

// Undoes the pivot point step of LayoutIn: the screen point is taken into the parent's space and
// the anchor reference subtracted. Under a 400 x 200 root at scale 2 with centred anchors, (500,
// 200) becomes (250, 100), the reference is (200, 100) and the offset (50, 0).
void RectTransform::SetScreenPosition(Vec2 screen) {
    RectTransform* parent = parentRect();
    if (!parent) return;  // a canvas root does not move
    Rect parentLocal;
    Affine2 parentToScreen, inv;
    parent->Resolve(parentLocal, parentToScreen);
    if (!parentToScreen.Inverse(inv)) return;
    Vec2 p = inv.Apply(screen);
    Vec2 a0{parentLocal.x + anchorMin.x * parentLocal.width, parentLocal.y + anchorMin.y * parentLocal.height};
    Vec2 a1{parentLocal.x + anchorMax.x * parentLocal.width, parentLocal.y + anchorMax.y * parentLocal.height};
    Vec2 ref{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};
    anchoredPosition = p - ref;
}

}  // namespace engine::ui
