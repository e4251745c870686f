#pragma once
// A paged scroll view: the wardrobe's pages of items, swiped one page at a time.
//
//   auto* scroll = viewport->AddComponent<ui::ScrollRect>();   // the visible window
//   scroll->content = pagesRow;                                // N pages side by side
//   scroll->onPageChanged.Subscribe([this](int page) { SetupTabBottom(page, pages); });
//   scroll->SetPage(0, false);
//
// Dragging moves the content with the finger (resisting past the first and last page). On
// release it settles, with an eased animation, on the nearest page — so a drag past half a page
// lands on the next one — or, after a quick swipe, on the next page in the swipe's direction.
// onPageChanged is raised once per change of page, when the page is decided. The viewport gets
// a Mask, so the pages outside it are clipped. Page size is the viewport's size along the axis;
// the page count is pageCount, or the content's size divided by the page size when 0. Page 0
// is where the content sits when the view first runs (or after RecaptureHome). Animations run
// in real time, so a paused game still scrolls.

#include "engine/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class ScrollAxis { Horizontal, Vertical };

class ScrollRect : public Component, public PointerHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // this element when not set
    ScrollAxis axis = ScrollAxis::Horizontal;
    int pageCount = 0;           // 0: from the content's size
    float snapDuration = 0.3f;   // seconds
    float swipeTime = 0.3f;      // a release this soon after the drag began is a swipe...
    float swipeDistance = 40;    // ...when it moved at least this far (reference pixels)
    float swipeVelocity = 1500;  // or a release at this speed (pixels per second)
    float elasticity = 0.35f;    // share of the finger's motion kept past the ends

    Event<int> onPageChanged;

    int currentPage() const { return page_; }
    int PageCount() const;
    // Goes to a page (clamped); raises onPageChanged when it differs from the current one.
    void SetPage(int page, bool animate = true);
    // Takes the content's present position as page 0's.
    void RecaptureHome();
    // Scroll position in pages (fractional while moving).
    float position() const { return position_; }
    bool isAnimating() const { return animating_; }

    void Awake() override;
    void Update() override;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    RectTransform* Viewport() const;
    float PageSize() const;
    void Bind();
    void Apply();
    void SnapTo(int page, bool animate);
    float Along(Vec2 v) const { return axis == ScrollAxis::Horizontal ? v.x : v.y; }

    ObjectId boundContent_{};
    Vec2 home_{0, 0};
    int page_ = 0;
    float position_ = 0;     // shown position, in pages
    float rawPosition_ = 0;  // where the finger would put it without the end resistance
    bool dragging_ = false;
    int dragStartPage_ = 0;
    float dragStartPosition_ = 0;
    double dragStartTime_ = 0;
    double sampleTime_ = 0;
    float samplePosition_ = 0;
    float velocity_ = 0;  // pages per second
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
};

}  // namespace engine::ui
