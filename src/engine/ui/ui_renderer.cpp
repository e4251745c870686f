/*
 * Draws the canvases of a world by walking each one and handing its visible graphics a UIMesh with
 * transform, alpha and clip filled in. FirstVisibleCanvas first finds where to start, so canvases
 * beneath an opaque cover are not walked. The focus ring is drawn after the canvases so that it
 * lies on top.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui_walk.h"

namespace engine::ui {
namespace {

// A clip rectangle in reference pixels as whole window pixels (w == 0 would mean "no clip",
// so an empty one is reported as not drawable).
bool ToWindowClip(const Rect& r, const Affine2& refToWindow, ClipRect& out) {
    Vec2 a = refToWindow.Apply(r.min()), b = refToWindow.Apply(r.max());
    // Rounds outward so partly covered pixels stay inside: edges at 10.2 and 20.1 become 10 and
    // 21, a width of 11.
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

void RenderUI(World& world, DrawList& list) {
    float vx, vy, vw, vh;
    Screen::ViewRect(vx, vy, vw, vh);
    Vec2 ref = Screen::ReferenceSize();
    // One factor, taken from the width, serves both axes.
    float scale = vw / ref.x;
    const Affine2 refToWindow{scale, 0, 0, scale, vx, vy};
    const ClipRect view = ViewClipRect();

    auto visit = [&](RectTransform* rt, const detail::WalkState& s) {
        if (s.alpha <= 0) return false;  // a faded-out group hides everything below it
        Graphic* g = rt->graphic();
        // Returning true skips only this element; its children are still visited.
        if (!g || !g->isActiveAndEnabled()) return true;
        // A hidden mask graphic is not drawn, but WalkElement still clips the children to it.
        if (const Mask* m = rt->mask(); m && m->isActiveAndEnabled() && !m->showMaskGraphic) return true;
        UIMesh mesh;
        mesh.list = &list;
        // The right-hand transform applies first: local to reference pixels, then to window
        // pixels.
        mesh.toWindow = refToWindow * s.toScreen;
        mesh.alpha = s.alpha;
        mesh.pixelScale = scale;
        mesh.rect = s.local;
        Rect full{0, 0, ref.x, ref.y};
        // An unclipped element takes the view's own clip, which keeps it out of the letterbox
        // bars.
        if (s.clip == full) {
            mesh.clip = view;
        } else if (!ToWindowClip(s.clip, refToWindow, mesh.clip)) {
            return true;
        }
        g->Populate(mesh);
        return true;
    };
    const std::vector<Canvas*>& canvases = detail::SortedRootCanvases(world);
    // FirstVisibleCanvas refills the same shared list that `canvases` refers to, so its index
    // matches this order.
    for (std::size_t i = FirstVisibleCanvas(world); i < canvases.size(); ++i) detail::WalkCanvas(canvases[i], visit);
    // The keyboard's and controller's focus ring, over everything it belongs to.
    FocusNavigator::DrawRing(world, list, refToWindow, view);
}

std::size_t FirstVisibleCanvas(const World& world, bool* covered) {
    if (covered) *covered = false;
    const std::vector<Canvas*>& canvases = detail::SortedRootCanvases(world);
    // Counts down from the top canvas; the test before the decrement keeps the unsigned index from
    // wrapping.
    for (std::size_t i = canvases.size(); i-- > 0;) {
        const CanvasGroup* cover = canvases[i]->opaqueCover.Get();
        if (!cover || !cover->isActiveAndEnabled()) continue;
        const RectTransform* rt = cover->gameObject()->GetComponent<RectTransform>();
        // Anything below full alpha, including a fade from a group above, lets lower canvases show
        // through.
        if (!rt || GroupStateOf(rt).alpha < 1.0f) continue;
        if (covered) *covered = true;
        return i;
    }
    return 0;
}

}  // namespace engine::ui
