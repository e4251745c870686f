#pragma once
// Canvases, canvas groups and masks.
//
// Canvas: a screen-space overlay over the whole reference canvas. Root canvases (no parent
// RectTransform) are drawn in sortingOrder (ties: the one enabled first below); a Canvas nested
// inside another UI element is drawn with its parent, in hierarchy order.
// CanvasGroup: alpha, interactable and blocksRaycasts for an element and everything under it;
// nested groups multiply (alpha) and combine (the flags must hold all the way up).
// Mask: clips the element's descendants to its rectangle (the bounding box when turned); nested
// masks intersect. With showMaskGraphic false the mask's own graphic is not drawn (it still
// catches pointers).

#include <cstdint>
#include <vector>

#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class CanvasGroup;

class Canvas final : public Component {
public:
    int sortingOrder = 0;
    // An opaque screen over the whole view on this root canvas (the start-up loading screen):
    // while its object is shown and its group alpha (with those above it) is 1, nothing below
    // it, world or canvases of a lower order, is drawn, since none of it could be seen.
    Handle<CanvasGroup> opaqueCover;

    // True when no UI element holds this canvas.
    bool isRootCanvas() const;
    std::uint32_t registrationOrder() const { return sequence_; }

    // Enabled canvases of every world (roots and nested), in the order they were enabled.
    static const std::vector<Canvas*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    bool registered_ = false;
    std::uint32_t sequence_ = 0;
};

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Awake() override;
};

class Mask final : public Component {
public:
    bool showMaskGraphic = true;

    void Awake() override;
};

// The product of the enabled groups from `rt` up to its root: alpha, interactable, blocks.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const RectTransform* rt);

}  // namespace engine::ui
