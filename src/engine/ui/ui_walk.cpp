/*
 * Prepares what a canvas walk needs: the ordered list of root canvases, the starting state, and
 * the changes a canvas group makes to it. The walk templates call RootState once per canvas and
 * ApplyGroup for each child they descend to, passing the state down by copy so siblings do not
 * affect one another. ScreenBounds gives the area a mask clips to.
 */
#include "engine/ui/ui_walk.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/world.h"

namespace engine::ui::detail {

const std::vector<Canvas*>& SortedRootCanvases(const World& world) {
    // One list shared by all callers: the next call rewrites it in place, so a caller must not
    // keep the reference for later.
    static std::vector<Canvas*> sorted = [] {
        std::vector<Canvas*> v;
        v.reserve(64);
        return v;
    }();
    sorted.clear();
    for (Canvas* c : Canvas::All())
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && &c->world() == &world && c->isRootCanvas())
            sorted.push_back(c);
    // The enable order breaks ties, so keys are unique and std::sort needs no scratch memory.
    std::sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->registrationOrder() < b->registrationOrder();
    });
    return sorted;
}

WalkState RootState(RectTransform* canvasRect) {
    WalkState s;
    Vec2 ref = Screen::ReferenceSize();
    Vec2 logical = CanvasScaler::LogicalSize();  // the interface scale (canvas_scaler.h)
    s.local = {0, 0, logical.x, logical.y};
    const float scale = CanvasScaler::Scale();
    s.toScreen = scale == 1 ? Affine2::Identity() : Affine2::Scale({scale, scale});
    // The clip is in reference pixels while `local` is in logical units; toScreen converts between
    // them.
    s.clip = {0, 0, ref.x, ref.y};
    ApplyGroup(canvasRect, s);
    return s;
}

void ApplyGroup(const RectTransform* rt, WalkState& s) {
    const CanvasGroup* g = rt->group();
    if (!g || !g->isActiveAndEnabled()) return;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The two flags below can only be turned
    // off on the way down.
    s.alpha *= mathf::Clamp01(g->alpha);
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
}

Rect ScreenBounds(const WalkState& s) {
    const Rect& r = s.local;
    // All four corners are needed because rotation can make any of them the outermost; a rotated
    // mask therefore clips to its upright bounding box.
    const Vec2 c[4] = {s.toScreen.Apply({r.xMin(), r.yMin()}), s.toScreen.Apply({r.xMax(), r.yMin()}),
                       s.toScreen.Apply({r.xMax(), r.yMax()}), s.toScreen.Apply({r.xMin(), r.yMax()})};
    Vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
    }
    return Rect::MinMax(mn, mx);
}

}  // namespace engine::ui::detail
