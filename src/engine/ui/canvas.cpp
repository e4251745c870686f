/*
 * Keeps the list of enabled canvases and works out the group state an element inherits. A canvas
 * joins the shared registry when enabled and leaves it when disabled or destroyed. Awake of a
 * canvas, group or mask records it on its object's RectTransform, and GroupStateOf reads the
 * groups back from there while climbing the parents.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine::ui {
namespace {
struct CanvasRegistry {
    std::vector<Canvas*> items;
    std::uint32_t nextSequence = 1;
    CanvasRegistry() { items.reserve(64); }
};
CanvasRegistry& Registry() {
    static CanvasRegistry r;
    return r;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry().items; }

bool Canvas::isRootCanvas() const { return RectTransform::Of(transform().parent()) == nullptr; }

void Canvas::Awake() { RectTransform::Ensure(gameObject())->canvas_ = this; }

void Canvas::OnEnable() {
    if (registered_) return;
    registered_ = true;
    sequence_ = Registry().nextSequence++;
    Registry().items.push_back(this);
}

void Canvas::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    auto& items = Registry().items;
    // registered_ guarantees the canvas is listed here; erasing the end iterator would be
    // undefined.
    items.erase(std::find(items.begin(), items.end(), this));
}

Canvas::~Canvas() { Canvas::OnDisable(); }

void CanvasGroup::Awake() { RectTransform::Ensure(gameObject())->group_ = this; }

void Mask::Awake() { RectTransform::Ensure(gameObject())->mask_ = this; }

GroupState GroupStateOf(const RectTransform* rt) {
    GroupState s;
    for (const Transform* t = rt ? &rt->transform() : nullptr; t; t = t->parent()) {
        const RectTransform* r = RectTransform::Of(t);
        if (!r) continue;
        const CanvasGroup* g = r->group();
        // A disabled group is skipped but the climb goes on; alpha 0.5 under 0.5 gives 0.25.
        if (!g || !g->isActiveAndEnabled()) continue;
        s.alpha *= mathf::Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

}  // namespace engine::ui
