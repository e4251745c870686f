/*
 * Scrolls content by whole pages, with the position held as a number of pages and turned into an
 * offset from home_. A drag writes the position directly, its release picks a page, and SnapTo
 * either jumps there or starts an animation that Update plays. Apply is where the position reaches
 * the content. Bind must have recorded home_ first, so the entry points that move the content call
 * it.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine::ui {

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(gameObject());
}

float ScrollRect::PageSize() const {
    RectTransform* v = Viewport();
    float size = v ? Along(v->rect().size()) : 0;
    // A viewport without size counts as one pixel, which keeps the divisions by the page size
    // finite.
    return size > 1e-3f ? size : 1.0f;
}

int ScrollRect::PageCount() const {
    if (pageCount > 0) return pageCount;
    RectTransform* c = content.Get();
    if (!c) return 1;
    // Rounds to the nearest count, so content of 1000 over pages of 300 gives 3. The minimum of 1
    // keeps the last page index from going below zero.
    return std::max(1, static_cast<int>(std::lround(Along(c->rect().size()) / PageSize())));
}

void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

void ScrollRect::Bind() {
    RectTransform* c = content.Get();
    // Runs once per content object. Reading home_ again after scrolling would take the shifted
    // place for page 0.
    if (!c || c->Id() == boundContent_) return;
    boundContent_ = c->Id();
    home_ = c->anchoredPosition;
    if (RectTransform* v = Viewport(); v && !v->mask()) v->gameObject()->AddComponent<Mask>();
}

void ScrollRect::RecaptureHome() {
    boundContent_ = {};
    Bind();
    position_ = rawPosition_ = 0;
    page_ = 0;
    animating_ = false;
}

void ScrollRect::Apply() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Content moves against the position: page 2 with pages of 300 puts it 600 before home_. The
    // other axis is left untouched.
    float offset = position_ * PageSize();
    if (axis == ScrollAxis::Horizontal)
        c->anchoredPosition.x = home_.x - offset;
    else
        c->anchoredPosition.y = home_.y - offset;
}

void ScrollRect::SnapTo(int page, bool animate) {
    page = std::clamp(page, 0, PageCount() - 1);
    if (page != page_) {
        page_ = page;
        onPageChanged.Invoke(page);
    }
    if (animate && snapDuration > 0) {
        animating_ = true;
        animFrom_ = position_;
        // Reads page_ and not the argument, so if a handler of onPageChanged chose another page,
        // the motion goes there.
        animTo_ = static_cast<float>(page_);
        animTime_ = 0;
    } else {
        animating_ = false;
        position_ = rawPosition_ = static_cast<float>(page_);
        Apply();
    }
}

void ScrollRect::SetPage(int page, bool animate) {
    Bind();
    // Drops a drag in progress: its remaining events stop at their guards, so the finger cannot
    // pull the content off the chosen page.
    dragging_ = false;
    SnapTo(page, animate);
}

void ScrollRect::Update() {
    Bind();
    if (animating_) {
        animTime_ += world().clock().unscaledDeltaTime;
        float t = std::min(1.0f, animTime_ / std::max(1e-3f, snapDuration));
        position_ = animFrom_ + (animTo_ - animFrom_) * Evaluate(Ease::OutCubic, t);
        if (t >= 1) {
            animating_ = false;
            position_ = animTo_;
        }
        rawPosition_ = position_;
    }
    // Runs at rest too, so when the viewport changes size the current page is put back in place.
    Apply();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    Bind();
    animating_ = false;
    dragging_ = true;
    dragStartPage_ = page_;
    // Starts from the shown position, not the page, so content caught during an animation doesn't
    // jump.
    dragStartPosition_ = position_;
    rawPosition_ = position_;
    dragStartTime_ = e.time;
    sampleTime_ = e.time;
    samplePosition_ = position_;
    velocity_ = 0;
    OnDrag(e);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    // The whole way from where the finger went down, so the drag threshold costs no distance.
    rawPosition_ = dragStartPosition_ - Along(e.position - e.pressPosition) / PageSize();
    float last = static_cast<float>(PageCount() - 1);
    float k = mathf::Clamp01(elasticity);
    if (rawPosition_ < 0)
        position_ = rawPosition_ * k;
    else if (rawPosition_ > last)
        position_ = last + (rawPosition_ - last) * k;
    else
        position_ = rawPosition_;
    // Events with the same time are skipped, as the speed would divide by zero.
    if (e.time > sampleTime_) {
        velocity_ = static_cast<float>((rawPosition_ - samplePosition_) / (e.time - sampleTime_));
        sampleTime_ = e.time;
        samplePosition_ = rawPosition_;
    }
    Apply();
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (!dragging_) return;
    OnDrag(e);
    dragging_ = false;
    float moved = rawPosition_ - dragStartPosition_;
    float pageSize = PageSize();
    bool quickSwipe = e.time - dragStartTime_ <= swipeTime && std::fabs(moved) * pageSize >= swipeDistance;
    bool flick = e.time - sampleTime_ <= 0.1 && std::fabs(velocity_) * pageSize >= swipeVelocity;
    int target;
    // A swipe counts from the page where the drag began, so it turns one page however far the
    // content moved. A flick counts from the shown position: at 1.3 it goes to 2 forwards or 1
    // backwards. SnapTo clamps the result at both ends.
    if (quickSwipe)
        target = dragStartPage_ + (moved > 0 ? 1 : -1);
    else if (flick)
        target = velocity_ > 0 ? static_cast<int>(std::floor(position_)) + 1
                               : static_cast<int>(std::ceil(position_)) - 1;
    else
        target = static_cast<int>(std::lround(position_));
    SnapTo(target, true);
}

}  // namespace engine::ui
