#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// All UI space is reference-canvas pixels with the origin at the top-left and y growing
// DOWNWARDS — the same space as pointer events. So anchor (0, 0) is the parent's top-left
// corner, (1, 1) its bottom-right, and a positive anchoredPosition.y moves an element down.
//
//   size          = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot point   = lerp(anchorMin, anchorMax, pivot) in the parent + anchoredPosition
//   own rectangle = the size placed so that `pivot` (0..1 across it) sits on the pivot point
//
// A RectTransform without a parent RectTransform (a canvas root) covers the whole reference
// canvas (1080 x 1920 in portrait, 1920 x 1080 in landscape) whatever its fields say. The
// object's Transform adds its local scale and z rotation about the pivot (popups scaling in,
// the lucky wheel turning); its localPosition is not used by the UI.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/geometry.h"

namespace engine::ui {

class Graphic;
class CanvasGroup;
class Mask;
class Canvas;

enum class Axis { Horizontal, Vertical };

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Fills the parent exactly (anchors at the corners, no offsets).
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Makes the size along `axis` equal to `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);
    // Moves the element so that its pivot lands on a reference-canvas point.
    void SetScreenPosition(Vec2 screen);

    // Own rectangle in its local space (origin at the pivot).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Maps the local space to reference-canvas pixels (through every parent).
    Affine2 LocalToScreen() const;
    // Corners top-left, top-right, bottom-right, bottom-left in reference-canvas pixels.
    void GetScreenCorners(Vec2 out[4]) const;
    // Bounding box of the corners.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;

    RectTransform* parentRect() const;
    // The RectTransform of an object (null when it has none).
    static RectTransform* Of(const GameObject* object);
    static RectTransform* Of(const Transform* transform) { return transform ? Of(transform->gameObject()) : nullptr; }
    // The object's RectTransform, added when missing.
    static RectTransform* Ensure(GameObject* object);

    // Layout of a child inside a parent: the child's local rectangle and its local-to-parent map.
    void LayoutIn(const Rect& parentLocal, Rect& local, Affine2& toParent) const;

    // The components that draw, group, clip or root this element (kept up to date by them).
    Graphic* graphic() const;
    CanvasGroup* group() const;
    Mask* mask() const;
    Canvas* canvas() const;

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class Mask;
    friend class Canvas;
    void Resolve(Rect& local, Affine2& toScreen) const;

    Handle<Graphic> graphic_;
    Handle<CanvasGroup> group_;
    Handle<Mask> mask_;
    Handle<Canvas> canvas_;
};

}  // namespace engine::ui
