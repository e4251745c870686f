#pragma once
// The one walk over a canvas that both drawing and pointer hit tests use, so what catches a
// pointer is exactly what was drawn: hierarchy order (parents before children, earlier siblings
// first), inactive objects skipped, canvas groups and masks applied on the way down.
// Internal to the UI toolkit.

#include <vector>

#include "engine/render/geometry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
class World;
}

namespace engine::ui::detail {

struct WalkState {
    Affine2 toScreen;  // element local -> reference-canvas pixels
    Rect local;        // element rectangle in its local space
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    Rect clip;  // reference-canvas pixels; the whole canvas when nothing clips
};

// Root canvases of `world`, bottom first (sortingOrder, then the order they were enabled).
const std::vector<Canvas*>& SortedRootCanvases(const World& world);

WalkState RootState(RectTransform* canvasRect);
void ApplyGroup(const RectTransform* rt, WalkState& s);
Rect ScreenBounds(const WalkState& s);

// visit(RectTransform*, const WalkState&) -> bool: false skips the element's children.
template <class Visit>
void WalkElement(RectTransform* rt, const WalkState& state, Visit& visit) {
    if (!visit(rt, state)) return;
    WalkState base = state;
    if (const Mask* m = rt->mask(); m && m->isActiveAndEnabled())
        base.clip = Rect::Intersect(state.clip, ScreenBounds(state));
    if (base.clip.Empty()) return;  // everything below is clipped away
    for (Transform* child : rt->transform().children()) {
        if (!child->gameObject()->activeInHierarchy()) continue;
        RectTransform* crt = RectTransform::Of(child);
        if (!crt) continue;  // UI elements carry a RectTransform; anything else is not drawn
        WalkState cs = base;
        Affine2 toParent;
        crt->LayoutIn(state.local, cs.local, toParent);
        cs.toScreen = state.toScreen * toParent;
        ApplyGroup(crt, cs);
        WalkElement(crt, cs, visit);
    }
}

template <class Visit>
void WalkCanvas(Canvas* canvas, Visit& visit) {
    RectTransform* rt = RectTransform::Of(canvas->gameObject());
    if (!rt) return;
    WalkState s = RootState(rt);
    WalkElement(rt, s, visit);
}

}  // namespace engine::ui::detail
