/*
 * Builds tweens that write straight into a UI element's fields, each tied to the element's game
 * object. The callbacks hold a raw pointer to the element, so they depend on that tie to stop
 * before the element is gone.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/world.h"

namespace engine::ui::Tweens {

TweenHandle MoveAnchored(RectTransform& target, Vec2 to, float duration) {
    RectTransform* rt = &target;
    return World::Current()
        .tweens()
        .Create(
            duration, {}, {to.x, to.y, 0, 0}, 2,
            [rt](const TweenValue& v) {
                // Position uses the first two of the four tween values, matching the count of 2
                // passed above.
                rt->anchoredPosition = {v[0], v[1]};
            },
            [rt] {
                return TweenValue{rt->anchoredPosition.x, rt->anchoredPosition.y, 0, 0};
            })
        .SetTarget(target.gameObject());
}

// Fades everything below the group, since group alpha is multiplied down the walk; the Graphic
// overload changes one element's own colour.
TweenHandle Fade(CanvasGroup& target, float toAlpha, float duration) {
    CanvasGroup* g = &target;
    return engine::Tweens::Float(
        target.gameObject(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, toAlpha, duration);
}

TweenHandle Fade(Graphic& target, float toAlpha, float duration) {
    Graphic* g = &target;
    return engine::Tweens::Float(
        target.gameObject(), [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, toAlpha, duration);
}

TweenHandle Fill(Image& target, float toAmount, float duration) {
    Image* img = &target;
    return engine::Tweens::Float(
        target.gameObject(), [img] { return img->fillAmount; }, [img](float f) { img->fillAmount = f; }, toAmount,
        duration);
}

}  // namespace engine::ui::Tweens
